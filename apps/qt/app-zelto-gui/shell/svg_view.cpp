/*
 * Turns a named SVG into a scene item fitted to the view, then serves repaints from one stored
 * raster. `load` makes and scales the item and drops the old raster. Each paint asks `drawnNow`
 * for a snapshot of everything the raster depends on; `picture` renders again only if that
 * snapshot differs from the last one, and `paintEvent` copies just the parts that are not clear.
 * When the scene is not the one plain picture, painting falls back to QGraphicsView.
 */
#include "shell/svg_view.h"

#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QPaintEvent>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>

#include "shell/region_blit.h"
#include "shell/transparent_view.h"
#include "shell/view_scene.h"

namespace shell {

// Each pair works on the result of the pairs before it, so order matters: finds {a, b} with
// replacements {b, c} turn "a" into "c", not "b".
QString replacePairs(QString text, const QStringList& finds, const QStringList& replacements) {
    const qsizetype pairs = std::min(finds.size(), replacements.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        text.replace(finds[i], replacements[i], Qt::CaseSensitive);
    }
    return text;
}

// A view of 200x100 and a picture of 50x50 give ratios 4 and 2: {2, 2} when proportions are kept,
// {4, 2} when stretched.
std::pair<double, double> svgScale(QSizeF view, QSizeF item, bool keepProportions) {
    const double x = item.width() > 0 ? view.width() / item.width() : 1.0;
    const double y = item.height() > 0 ? view.height() / item.height() : 1.0;
    if (!keepProportions) {
        return {x, y};
    }
    const double both = std::min(x, y);
    return {both, both};
}

}  // namespace shell

SVG::SVG(QWidget* parent)
    : QGraphicsView(parent), scene_(shell::ownScene(*this, QStringLiteral("SVG_"))) {
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QGraphicsView { border-style: none; background: transparent;}"));
    shell::skipTransparentBackground(*this);
}

// The scene and the renderer go with the view's children, after the stored
// picture: they must not reach it.
SVG::~SVG() {
    disconnect(rendererReloads_);
    disconnect(rendererGoes_);
}

void SVG::load(const QString& name, const QStringList& finds, const QStringList& replacements,
               bool keepProportions) {
    const QString path = QStringLiteral(":/src/") + name + QStringLiteral(".svg");
    QGraphicsSvgItem* item = nullptr;
    if (!finds.isEmpty()) {
        QString source;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            source = QString::fromUtf8(file.readAll());
        }
        item = new QGraphicsSvgItem;
        // The item owns the renderer it draws with.
        auto* renderer =
            new QSvgRenderer(shell::replacePairs(source, finds, replacements).toUtf8(), item);
        item->setSharedRenderer(renderer);
    } else {
        item = new QGraphicsSvgItem(path);
    }

    // The fit uses the view's size at this moment and is not redone on a resize, so size the view
    // before loading.
    const QSizeF view = size();
    const auto [sx, sy] = shell::svgScale(view, item->boundingRect().size(), keepProportions);
    scene_->setSceneRect(0, 0, view.width(), view.height());
    if (keepProportions) {
        item->setScale(sx);
    } else {
        item->setTransform(QTransform::fromScale(sx, sy));
    }

    // Clearing deletes the previous item, so it has to come before the new one is added, or that
    // would be deleted too.
    scene_->clear();
    scene_->addItem(item);
    item_ = item;
    picture_ = QImage();
    show();
}

// The null test comes first because the later ones dereference the item. An item at opacity 0.5,
// for example, yields none, since `picture` paints the item directly and would ignore the opacity.
std::optional<SVG::Drawn> SVG::drawnNow() const {
    if (item_ == nullptr || scene() != scene_ || scene_->items().size() != 1 ||
        item_->graphicsEffect() != nullptr || item_->isSelected() ||
        item_->effectiveOpacity() != 1.0 || item_->renderer()->animated() ||
        backgroundBrush().style() != Qt::NoBrush || foregroundBrush().style() != Qt::NoBrush ||
        scene_->backgroundBrush().style() != Qt::NoBrush ||
        scene_->foregroundBrush().style() != Qt::NoBrush) {
        return std::nullopt;
    }
    return Drawn{viewport()->size(),
                 viewport()->devicePixelRatioF(),
                 item_->deviceTransform(viewportTransform()),
                 item_->boundingRect(),
                 item_->renderer(),
                 renderHints(),
                 item_->isVisible()};
}

const QImage& SVG::picture(const Drawn& now) {
    if (!picture_.isNull() && now == pictureDrawn_) {
        return picture_;
    }
    // The watched pointer turns null when its renderer is destroyed, so a new renderer at the same
    // address still counts as different and gets its own connections.
    if (now.renderer != watchedRenderer_.data()) {
        // A renderer that goes may leave its address to the next one.
        disconnect(rendererReloads_);
        disconnect(rendererGoes_);
        auto* renderer = const_cast<QSvgRenderer*>(now.renderer);
        rendererReloads_ =
            connect(renderer, &QSvgRenderer::repaintNeeded, this, [this] { picture_ = QImage(); });
        rendererGoes_ =
            connect(renderer, &QObject::destroyed, this, [this] { picture_ = QImage(); });
        watchedRenderer_ = renderer;
    }
    // The image is sized in device pixels: 200x100 at ratio 1.5 becomes 300x150. Setting the ratio
    // lets the painter keep using the viewport's logical coordinates.
    QImage image(now.size * now.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(now.ratio);
    image.fill(Qt::transparent);
    if (now.visible) {
        // As the view paints the item: its whole transform from the picture's
        // own coordinates to the viewport.
        QPainter painter(&image);
        painter.setRenderHints(now.hints);
        painter.setWorldTransform(now.transform);
        const QStyleOptionGraphicsItem option;
        item_->paint(&painter, &option, viewport());
    }
    // Tiles of 32 pixels: a few rectangles to clip to, most of the clear
    // middle of a ring left out.
    pictureArea_ = shell::visibleArea(image, 32);
    // The clear area is measured before this move, which empties `image`.
    picture_ = std::move(image);
    pictureDrawn_ = now;
    return picture_;
}

void SVG::paintEvent(QPaintEvent* event) {
    const std::optional<Drawn> now = drawnNow();
    if (!now) {
        picture_ = QImage();
        QGraphicsView::paintEvent(event);
        return;
    }
    // Must run before `pictureArea_` is read below, because a fresh rendering replaces that region
    // too.
    const QImage& shown = picture(*now);
    QPainter painter(viewport());
    shell::blitByRects(painter, event->region() & pictureArea_, QPointF(0, 0), shown);
}
