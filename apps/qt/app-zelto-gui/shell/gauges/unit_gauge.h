// UnitGauge: the scale of fourteen tick marks laid over the speed dial, lit
// up to the current value (each with a thin shadow on the side facing the
// top of the dial), and the scale's figures around it.
#pragma once

#include <QFont>
#include <QImage>
#include <QPropertyAnimation>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "shell/gauges/gauge_geometry.h"

class UnitGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float val READ val WRITE setVal)

public:
    static constexpr int animationDurationMs = 500;

    explicit UnitGauge(QWidget* parent = nullptr);
    ~UnitGauge() override;

    float val() const { return val_; }
    // Stores the value; repaints only when it lights another set of ticks.
    void setVal(float value);
    // Animates from the current value to `target` in 500 ms.
    void animateTo(double target);
    void stopAnimation();
    // The figures' opacity: faint behind the start button, whole in a test.
    void setFigureOpacity(qreal opacity);
    qreal figureOpacity() const { return figureOpacity_; }

    const QPropertyAnimation& animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPropertyAnimation animation_;
    float val_ = 0;
    qreal figureOpacity_ = 1.0;
    // The ticks as last painted, and for which value (how many lit) and
    // scale: the widget repaints at every frame of the dial beneath it.
    QImage ticks_;
    QRegion ticksArea_;  // where the ticks picture is not clear
    float ticksVal_ = 0;
    int ticksLit_ = -1;
    qreal ticksScale_ = 0;
    // The figures and their boxes, for which size and font.
    struct Figure {
        QString text;
        QRectF box;
    };
    std::vector<Figure> figures_;
    QSize figuresSize_;
    QFont figuresFont_;
};
