#include "shell/gauges/waiting_arcs.h"

#include <QConicalGradient>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>

#include "shell/display_helpers.h"
#include "shell/gauges/conical_pen.h"
#include "shell/style/palette.h"

namespace shell {

int waitingArcPenWidth(double width) {
    return static_cast<int>(width / 23.5);
}

QRectF waitingArcRect(double width, double height) {
    const int pen = waitingArcPenWidth(width);
    return QRectF(pen * 0.5, pen * 0.5, width - pen, height - pen);
}

int growingArcSpan(double percent) {
    return static_cast<int>(-percent * 360 * 16);
}

}  // namespace shell

namespace {

// The comet's head is solid blue; its tail fades into the page colour. The
// stop and factor carry the single-precision arithmetic they came from.
constexpr double kCometHead = 0.10000002384185791;
constexpr double kCometBlend = -2.3841857904605135e-07;

QBrush cometBrush(double width, double height) {
    QConicalGradient comet(width * 0.5, height * 0.5, 0);
    comet.setColorAt(0, shell::blendColors(shell::colorBlue, shell::colorLight, kCometBlend));
    comet.setColorAt(kCometHead, shell::colorBlue);
    comet.setColorAt(1, shell::blendColors(shell::colorLight, shell::colorBlue, kCometBlend));
    return QBrush(comet);
}

}  // namespace

WaitingArcItem::WaitingArcItem(double width, double height, const QBrush& penBrush)
    : QGraphicsEllipseItem(0, 0, width, height),
      penWidth_(shell::waitingArcPenWidth(width)),
      arcRect_(shell::waitingArcRect(width, height)),
      penBrush_(penBrush) {
    setTransformOriginPoint(width * 0.5, height * 0.5);
}

void WaitingArcItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPen pen(penBrush_, penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawArc(arcRect_, arcStart(), arcSpan());
}

GradientArcItem::GradientArcItem(double width, double height)
    : WaitingArcItem(width, height, cometBrush(width, height)) {}

SolidArcItem::SolidArcItem(double width, double height)
    : WaitingArcItem(width, height, QBrush(shell::colorLime)) {}

GrowthingSolidArcItem::GrowthingSolidArcItem(double width, double height)
    : WaitingArcItem(width, height, QBrush(shell::colorLime)) {}

void GrowthingSolidArcItem::setPercent(double percent) {
    const int spanBefore = arcSpan();
    percent_ = percent;
    // Only the ring between the old end and the new: a frame of the growth
    // moves the end by under a degree, and all the page under and over the
    // ring repaints what is marked.
    const QRectF changed =
        shell::arcRedrawBounds(arcRect(), penWidth(), arcStart(), spanBefore, arcSpan());
    // Straight to the views, so that the ring repaints with the dial under it
    // at the same animation frame: the scene passes an item's update on a
    // turn of the event loop later, a second repaint of the ring overlaps.
    // The ring's outline stays the same, so the scene has nothing to learn.
    if (QGraphicsScene* ringScene = scene()) {
        const QRectF inScene = mapRectToScene(changed);
        for (QGraphicsView* view : ringScene->views()) {
            view->viewport()->update(
                view->mapFromScene(inScene).boundingRect().adjusted(-1, -1, 1, 1));
        }
    }
}
