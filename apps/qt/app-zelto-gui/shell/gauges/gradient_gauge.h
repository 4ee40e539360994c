// GradientGauge: the speed dial of the speed test page, a thick 300-degree
// arc painted with a colour wheel, from about seven o'clock clockwise to the
// value. Once hidden (page left, window minimised) it drops to 0, its running
// animation stopped, and ignores `animateTo` until the main window is
// restored from the minimised state.
#pragma once

#include <QPropertyAnimation>
#include <QWidget>

#include "shell/gauges/conical_pen.h"

class GradientGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float val READ val WRITE setVal)

public:
    static constexpr int animationDurationMs = 500;

    explicit GradientGauge(QWidget* parent = nullptr);
    ~GradientGauge() override;

    float val() const { return val_; }
    // Stores the value, draws it.
    void setVal(float value);
    // Animates from the current value to `target` in 500 ms, unless hidden.
    void animateTo(double target);
    // Draws `value` without changing `val`: the next animation starts from
    // the old `val`.
    void showValue(float value);

    float drawnValue() const { return drawn_; }
    bool isHiddenState() const { return hidden_; }
    const QPropertyAnimation& animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void unminized();

private:
    // Draws `value`, repainting where the arc's end moved.
    void draw(float value);

    float drawn_ = 0;
    shell::ConicalPen wheel_;
    QPropertyAnimation animation_;
    float val_ = 0;
    bool hidden_ = false;
};
