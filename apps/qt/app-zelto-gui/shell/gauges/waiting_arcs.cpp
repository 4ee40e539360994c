#include "shell/gauges/waiting_arcs.h"

#include <QConicalGradient>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <cmath>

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

bool wholePixels(const QTransform& transform) {
    return transform.dx() == std::round(transform.dx()) &&
           transform.dy() == std::round(transform.dy());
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
    : WaitingArcItem(width, height, QBrush(shell::colorLime)),
      picture_({{0, shell::colorLime}, {1, shell::colorLime}}) {}

void GrowthingSolidArcItem::setPercent(double percent) {
    percent_ = percent;
    QGraphicsScene* ringScene = scene();
    if (ringScene == nullptr || ringScene->views().isEmpty()) {
        return;
    }
    // Only where the ring's pixels changed: a frame of the growth moves the
    // end by under a degree, and all the page under and over the ring
    // repaints what is marked.
    QGraphicsView* first = ringScene->views().first();
    const QRegion changed = picture_.setArc(rect().size(), first->viewport()->devicePixelRatioF(),
                                            arcRect(), arcStart(), arcSpan(), penWidth());
    // Straight to the views, so that the ring repaints with the dial under it
    // at the same animation frame: the scene passes an item's update on a
    // turn of the event loop later, a second repaint of the ring overlaps.
    // The ring's outline stays the same, so the scene has nothing to learn.
    for (QGraphicsView* view : ringScene->views()) {
        const QTransform toViewport = sceneTransform() * view->viewportTransform();
        if (toViewport.type() <= QTransform::TxTranslate && wholePixels(toViewport)) {
            view->viewport()->update(changed.translated(static_cast<int>(toViewport.dx()),
                                                        static_cast<int>(toViewport.dy())));
        } else {
            view->viewport()->update(toViewport.mapRect(QRectF(changed.boundingRect()))
                                         .toAlignedRect()
                                         .adjusted(-1, -1, 1, 1));
        }
    }
}

void GrowthingSolidArcItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // The stored picture blits straight where it falls on whole device
    // pixels; turned or shifted by a fraction its outline is filled afresh.
    const QTransform device = painter->deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() ||
        !wholePixels(device)) {
        painter->fillPath(shell::arcOutline(arcRect(), arcStart(), arcSpan(), penWidth()),
                          penBrush());
        return;
    }
    // Blitted one rectangle of the repaint at a time (the system clip, on
    // the device, where the scale is 1).
    QRegion region(rect().toAlignedRect());
    const QPaintEngine* engine = painter->paintEngine();
    if (device.type() <= QTransform::TxTranslate && engine != nullptr &&
        !engine->systemClip().isEmpty()) {
        region &= engine->systemClip().translated(-static_cast<int>(device.dx()),
                                                  -static_cast<int>(device.dy()));
    }
    picture_.strokeArc(*painter, region, rect().size(), arcRect(), arcStart(), arcSpan(),
                       penWidth());
}
