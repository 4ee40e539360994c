// QGVMap: a widget that shows a Web Mercator map. It draws its item tree
// (tile layers, pictures, markers) through a camera, keeps its widgets
// (QGVWidget) at their anchors, pans with the left button and zooms with the
// wheel. Items under the mouse are highlighted when they ask for it, and a
// left-button press on a clickable item goes to that item.
//
// Mouse events the map does not use go on to its parent: a press that
// reaches no item, and moves while no pan is under way (a pan needs the move
// action, QGV::MouseActionMove). Every move is first reported with
// `mapMouseMove` in projected metres.
#pragma once

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>

#include "account/map/qgv.h"
#include "account/map/qgv_camera.h"
#include "account/map/qgv_item.h"

class QGVWidget;

class QGVMap : public QWidget {
    Q_OBJECT

public:
    explicit QGVMap(QWidget* parent = nullptr);
    ~QGVMap() override;

    // Items: the map owns them.
    template <typename Item>
    Item* addItem(std::unique_ptr<Item> item) {
        return root_->addItem(std::move(item));
    }
    std::unique_ptr<QGVItem> removeItem(QGVItem* item) { return root_->removeItem(item); }
    QGVItem* rootItem() const { return root_.get(); }

    // Widgets shown over the map, children of the map.
    template <typename Widget>
    Widget* addWidget(std::unique_ptr<Widget> widget) {
        Widget* added = widget.release();
        attachWidget(added);
        return added;
    }

    const QGVCameraState& getCamera() const { return camera_; }
    void cameraTo(const QGVCameraActions& actions);
    // Scales outside [minimum, maximum] are held at the nearest limit.
    void setScaleLimits(double minimum, double maximum);
    double minScale() const { return minScale_; }
    double maxScale() const { return maxScale_; }

    // A point of the view (pixels) in projected metres, and back.
    QPointF mapToProj(QPointF viewPos) const { return camera_.viewToProj(viewPos); }
    QPointF mapFromProj(QPointF projPos) const { return camera_.projToView(projPos); }
    QGV::GeoPos projToGeo(QPointF projPos) const { return QGV::projToGeo(projPos); }
    QPointF geoToProj(const QGV::GeoPos& pos) const { return QGV::geoToProj(pos); }

    // Items look at the camera again (tile layers fetch what is missing)
    // and the map is drawn again.
    void refreshMap();

    void setMouseAction(QGV::MouseAction action, bool enabled = true);
    bool isMouseAction(QGV::MouseAction action) const { return actions_.testFlag(action); }

    // The item the mouse highlights now, none when none.
    QGVItem* highlightedItem() const { return highlighted_; }

signals:
    void stateChanged(QGV::MapState state);
    void mapMouseMove(QPointF projPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class QGVItem;
    // An item leaves the map: forget it as the highlighted one.
    void itemGone(QGVItem* item);
    void attachWidget(QGVWidget* widget);
    void setCamera(QPointF projCenter, double scale);
    void setState(QGV::MapState state);
    // The topmost visible item under `viewPos` that has `flag`.
    QGVItem* itemAt(QPointF viewPos, QGV::ItemFlag flag) const;
    void highlightAt(std::optional<QPointF> viewPos);

    std::unique_ptr<QGVItem> root_;
    QGVCameraState camera_;
    double minScale_;
    double maxScale_;
    QGV::MouseActions actions_ = QGV::MouseActionMove | QGV::MouseActionZoomWheel;
    QGV::MapState state_ = QGV::MapState::Idle;
    std::optional<QPointF> panFrom_;
    QGVItem* highlighted_ = nullptr;
};
