/*
 * Shows a value as a coloured arc, keeping the logical value (val_) apart from the one on screen
 * (drawn_). Each animation frame goes through setVal to draw, which marks the changed region, and
 * paintEvent then strokes the arc from drawn_. Of the calls that change the value, only animateTo
 * checks hidden_; setVal and showValue still draw.
 */
#include "shell/gauges/gradient_gauge.h"

#include <QPaintEvent>
#include <QPainter>

#include "app/window/main_window.h"
#include "shell/gauges/gauge_geometry.h"

// The wheel has the same colour at 0 and 1, so it closes without a seam. The main window must
// already exist here, or unminized is never connected.
GradientGauge::GradientGauge(QWidget* parent)
    : QWidget(parent),
      wheel_({{0, QColor(233, 84, 25, 255)},
              {0.3, QColor(247, 177, 52, 255)},
              {0.4, QColor(82, 171, 53, 255)},
              {0.55, QColor(76, 188, 193, 255)},
              {0.7, QColor(17, 97, 158, 255)},
              {0.75, QColor(17, 97, 158, 255)},
              {0.8, QColor(227, 12, 43, 255)},
              {1, QColor(233, 84, 25, 255)}}),
      animation_(this, "val") {
    animation_.setDuration(animationDurationMs);
    if (app::MainWindow* window = app::MainWindow::instance()) {
        connect(window, &app::MainWindow::unminized, this, &GradientGauge::unminized);
    }
}

GradientGauge::~GradientGauge() {
    animation_.stop();
}

void GradientGauge::setVal(float value) {
    val_ = value;
    draw(value);
}

void GradientGauge::draw(float value) {
    // Only where the picture changed: the page repaints all that lies under
    // and over the region, at every frame of the animation.
    drawn_ = value;
    // The span is computed from drawn_, hence the assignment first. These arguments must match
    // those in paintEvent, so that the marked region fits the arc painted.
    update(wheel_.setArc(size(), devicePixelRatioF(),
                         shell::gradientGaugeArcRect(width(), height()),
                         shell::gradientGaugeStartAngle, shell::gradientGaugeSpan(drawn_),
                         shell::gradientGaugePenWidth));
}

void GradientGauge::animateTo(double target) {
    if (hidden_) {
        return;
    }
    animation_.stop();
    // A new target given in mid-run carries on from the value reached so far.
    animation_.setStartValue(val_);
    animation_.setEndValue(static_cast<float>(target));
    animation_.start();
}

void GradientGauge::showValue(float value) {
    draw(value);
}

void GradientGauge::unminized() {
    hidden_ = false;
}

void GradientGauge::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // An animation under way would carry the value on while unseen.
    animation_.stop();
    hidden_ = true;
    val_ = 0;
    drawn_ = 0;
    update();
}

void GradientGauge::paintEvent(QPaintEvent* event) {
    const int w = width();
    const int h = height();
    QPainter painter(this);
    wheel_.strokeArc(painter, event->region(), size(), shell::gradientGaugeArcRect(w, h),
                     shell::gradientGaugeStartAngle, shell::gradientGaugeSpan(drawn_),
                     shell::gradientGaugePenWidth);
}
