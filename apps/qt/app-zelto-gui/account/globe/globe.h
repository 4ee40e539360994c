// GLsphere: the OpenGL globe of the server choice. The Earth as a textured
// sphere, the pools as pins grouped into clusters, and an arc from the user's
// location to the highlighted cluster. Drag turns it (with inertia), the wheel
// zooms; the page turns it to a pool and hears which cluster is under the
// cursor.
#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPoint>
#include <QVector4D>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "account/globe/compact_list_server.h"
#include "account/globe/globe_geometry.h"
#include "account/globe/globe_motion.h"
#include "engine/api/info/info_pool.h"

class PageServersList;
class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace app {
class MainWindow;
}

class GLsphere : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // Builds the widget in the globe zone of the open globe window; geometry
    // waits for GL initialisation at the first show.
    GLsphere(app::MainWindow* mainWindow, std::vector<zelto::InfoPool>& pools, QWidget* parent,
             PageServersList* page);
    ~GLsphere() override;

    // New pools; the pins follow at the next rebuild.
    void setPools(const std::vector<zelto::InfoPool>& pools);
    // Selects the cluster holding pool `index` and draws the arc to it.
    void highlightPool(int index);

    // -2: nothing highlighted, no arc; -1: nothing highlighted, the last arc
    // stays; 0 or more: index into the clusters.
    int selected = globe::kNoArc;
    // Rotation about x and y, in sixteenths of a degree; the frames carry the
    // current angles toward the targets.
    float angleX = 0;
    float angleY = 0;
    float targetX = 0;
    float targetY = 0;
    CompactListServer* compactList = nullptr;

    const QList<QList<zelto::InfoPool>>& clusters() const { return clusters_; }
    float radius() const { return radius_; }

signals:
    void clicked();

public slots:
    void rotateTo(float lat, float lng);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void rebuildGeometry();
    void rotateBy(int a, int b);
    void pick(const QMatrix4x4& rotation, float speed, float rest);
    void draw(const QMatrix4x4& rotation);
    void report(bool show, int x, int y, bool newCluster, QList<zelto::InfoPool> pools);
    void hideReport();

    QList<QList<zelto::InfoPool>> clusters_;
    app::MainWindow* mainWindow_;
    int zoneWidth_;
    int zoneHeight_;
    PageServersList* page_;
    QList<zelto::InfoPool> pools_;
    std::vector<globe::ClusterCentre> centres_;
    bool dragging_ = false;
    globe::Ranges ranges_;
    QColor clearColour_{245, 249, 252, 255};
    QPoint lastMouse_;
    float radius_ = globe::kInitialRadius;
    globe::View view_;
    std::unique_ptr<QOpenGLTexture> texture_;
    std::unique_ptr<QOpenGLShaderProgram> shadowProgram_;
    std::unique_ptr<QOpenGLShaderProgram> colouredProgram_;
    std::unique_ptr<QOpenGLShaderProgram> texturedProgram_;
    QOpenGLBuffer vertexBuffer_{QOpenGLBuffer::VertexBuffer};
    QVector4D light_{-0.5F, -0.5F, 0.707F, 0.0F};
    QMatrix4x4 projection_;
    QMatrix4x4 viewMatrix_;
    // None when the engine had no location: no arc then.
    std::optional<globe::Vec3> userPoint_;
    int lastHovered_ = -1;
};
