// SVG: a transparent view showing one of the program's SVG pictures
// (":/src/<name>.svg") fitted to its size. The picture can be recoloured by
// text replacement in its source before rendering: callers pair a fill or
// stroke attribute carrying a marker colour with the same attribute carrying
// the colour they want.
// Rendering the picture from its vectors is dear and the views repaint many
// times a second under the widgets that change over them, so the view keeps
// the picture it rendered and draws it again until anything it was rendered
// for changes.
#pragma once

#include <QGraphicsView>
#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <optional>
#include <utility>

class QGraphicsScene;
class QGraphicsSvgItem;
class QSvgRenderer;

class SVG : public QGraphicsView {
    Q_OBJECT

public:
    explicit SVG(QWidget* parent = nullptr);
    ~SVG() override;

    // Shows the picture `name`, with every occurrence of finds[i] in its
    // source replaced by replacements[i] (in order, case-sensitive; a find
    // without a replacement is skipped). `keepProportions` scales it to fit
    // inside the view from the top left corner; without it the picture is
    // stretched to fill the view. Replaces the previous picture.
    void load(const QString& name, const QStringList& finds, const QStringList& replacements,
              bool keepProportions = true);

    // The picture now shown, none before the first `load`.
    QGraphicsSvgItem* item() const { return item_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the stored picture shows: the picture is rendered again when any
    // of it differs.
    struct Drawn {
        QSize size;
        double ratio = 0;
        QTransform transform;  // the picture's, scene and view together
        QRectF bounds;
        const QSvgRenderer* renderer = nullptr;
        QPainter::RenderHints hints;
        bool visible = false;
        bool operator==(const Drawn&) const = default;
    };
    // What a paint now would show, or none when the scene holds more than the
    // one plain picture (other items, effects, an animated picture, a
    // background): the view then paints as any view does.
    std::optional<Drawn> drawnNow() const;
    const QImage& picture(const Drawn& now);

    QGraphicsScene* scene_;
    QGraphicsSvgItem* item_ = nullptr;
    QImage picture_;
    Drawn pictureDrawn_;
    // Where the stored picture is not wholly transparent: drawing its clear
    // parts (the middle of a ring, the space round a line) changes no pixel
    // but costs as much as the rest.
    QRegion pictureArea_;
    // Reloading the renderer changes the picture behind the same pointer.
    QMetaObject::Connection rendererReloads_;
    QMetaObject::Connection rendererGoes_;
    QPointer<QSvgRenderer> watchedRenderer_;
};

namespace shell {

// `text` with each finds[i] replaced by replacements[i], pair by pair.
QString replacePairs(QString text, const QStringList& finds, const QStringList& replacements);

// The horizontal and vertical scale that fit a picture of `item` size into
// `view`: the smaller ratio on both axes when `keepProportions`, else each
// axis its own. 1 on an axis where the picture is empty.
std::pair<double, double> svgScale(QSizeF view, QSizeF item, bool keepProportions);

}  // namespace shell
