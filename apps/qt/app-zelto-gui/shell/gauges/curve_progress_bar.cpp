/*
 * Strokes the same arc at each paint and reveals it through a clip whose top edge follows the
 * value. The animation writes the val property, and its setter stores the value and schedules the
 * repaint.
 */
#include "shell/gauges/curve_progress_bar.h"

#include <QPainter>

CurveProgressBar::CurveProgressBar(QWidget* parent) : QWidget(parent), animation_(this, "val") {
    animation_.setDuration(animationDurationMs);
}

CurveProgressBar::~CurveProgressBar() {
    animation_.stop();
}

void CurveProgressBar::setColor(const QColor& color) {
    color_ = color;
    pen_.setBrush(QBrush(color, Qt::SolidPattern));
    pen_.setCapStyle(Qt::SquareCap);
    // Width and cap are set only here, so before the first call the arc is stroked with a default
    // pen.
    pen_.setWidth(geometry_.penWidth);
}

void CurveProgressBar::setVal(float value) {
    val_ = value;
    drawn_ = value;
    update();
}

void CurveProgressBar::animateTo(double target) {
    animation_.setStartValue(val_);
    // Cast to float to match the property and the start value.
    animation_.setEndValue(static_cast<float>(target));
    animation_.start();
}

void CurveProgressBar::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen_);
    const double edge = shell::curveFillEdge(h, drawn_, geometry_);
    painter.setClipRect(QRectF(0, static_cast<int>(edge), w, h), Qt::ReplaceClip);
    painter.drawArc(shell::curveCircleRect(w, h, geometry_), shell::curveStartAngle(geometry_),
                    shell::curveSpan(geometry_));
}
