// CurveProgressBar: a short curved bar near the right edge of its widget, an
// arc of 70 degrees on a circle 450 pixels wide, filling from bottom to top.
// The test pages lay a track (animated once to 1) under the progress.
#pragma once

#include <QColor>
#include <QPen>
#include <QPropertyAnimation>
#include <QWidget>

#include "shell/gauges/gauge_geometry.h"

class CurveProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float val READ val WRITE setVal)

public:
    static constexpr int animationDurationMs = 500;

    explicit CurveProgressBar(QWidget* parent = nullptr);
    ~CurveProgressBar() override;

    void setColor(const QColor& color);
    float val() const { return val_; }
    void setVal(float value);
    // Aims the animation from the current value at `target` and starts it;
    // an animation already running keeps its elapsed time.
    void animateTo(double target);

    const QPropertyAnimation& animation() const { return animation_; }
    float drawnValue() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPropertyAnimation animation_;
    float drawn_ = 0;
    shell::CurveGeometry geometry_;
    QColor color_;
    QPen pen_;
    float val_ = 0;
};
