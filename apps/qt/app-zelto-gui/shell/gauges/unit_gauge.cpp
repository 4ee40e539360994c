#include "shell/gauges/unit_gauge.h"

#include <QFontMetricsF>
#include <QPainter>

#include "shell/gauges/gauge_geometry.h"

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
    val_ = value;
    update();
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
    const QRectF dial = shell::unitGaugeDialRect(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidth(kTickPenWidth);
    pen.setCapStyle(Qt::FlatCap);
    for (const shell::TickStroke& stroke : shell::unitGaugeStrokes(val_)) {
        pen.setColor(stroke.color);
        painter.setPen(pen);
        painter.drawArc(dial, shell::unitGaugeTickAngle(stroke.position), kTickSpan);
    }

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
