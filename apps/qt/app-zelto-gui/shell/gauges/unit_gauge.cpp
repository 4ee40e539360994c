#include "shell/gauges/unit_gauge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <utility>

namespace {

constexpr int kTickPenWidth = 65;
constexpr int kTickSpan = 4;  // a quarter of a degree

}  // namespace

UnitGauge::UnitGauge(QWidget* parent) : QWidget(parent), animation_(this, "val") {
    animation_.setDuration(animationDurationMs);
}

UnitGauge::~UnitGauge() {
    animation_.stop();
}

void UnitGauge::setVal(float value) {
    const bool relit = shell::unitGaugeStrokes(value) != shell::unitGaugeStrokes(val_);
    val_ = value;
    if (relit) {
        update();
    }
}

void UnitGauge::animateTo(double target) {
    animation_.stop();
    animation_.setStartValue(val_);
    animation_.setEndValue(static_cast<float>(target));
    animation_.start();
}

void UnitGauge::stopAnimation() {
    animation_.stop();
}

void UnitGauge::setFigureOpacity(qreal opacity) {
    figureOpacity_ = opacity;
    update();
}

void UnitGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11();
    std::vector<shell::TickStroke> strokes = shell::unitGaugeStrokes(val_);
    if (strokes != ticksStrokes_ || scale != ticksScale_ || ticks_.size() != size() * scale) {
        ticksStrokes_ = std::move(strokes);
        ticksScale_ = scale;
        ticks_ = QImage(size() * scale, QImage::Format_ARGB32_Premultiplied);
        ticks_.setDevicePixelRatio(scale);
        ticks_.fill(Qt::transparent);
        QPainter tickPainter(&ticks_);
        tickPainter.setRenderHint(QPainter::Antialiasing);
        const QRectF dial = shell::unitGaugeDialRect(width(), height());
        QPen pen;
        pen.setWidth(kTickPenWidth);
        pen.setCapStyle(Qt::FlatCap);
        for (const shell::TickStroke& stroke : ticksStrokes_) {
            pen.setColor(stroke.color);
            tickPainter.setPen(pen);
            tickPainter.drawArc(dial, shell::unitGaugeTickAngle(stroke.position), kTickSpan);
        }
    }
    painter.drawImage(QPointF(), ticks_);

    painter.setRenderHint(QPainter::Antialiasing);

    QFont font = this->font();
    font.setPixelSize(shell::unitGaugeFigurePixelSize);
    painter.setFont(font);
    painter.setOpacity(figureOpacity_);
    painter.setPen(QColor(93, 93, 93));
    const QFontMetricsF metrics(font);
    for (const shell::ScaleFigure& figure : shell::unitGaugeFigures(width(), height())) {
        const QString text = QString::fromLatin1(figure.text);
        QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(text), metrics.height()));
        box.moveCenter(figure.centre);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}
