#include "shell/charts/chart_rate_flow.h"

#include <QPainter>

ChartRateFlow::ChartRateFlow(QWidget* parent) : QWidget(parent) {}

ChartRateFlow::~ChartRateFlow() = default;

void ChartRateFlow::configure(const QColor& curveColor, const QColor& areaColor, int duration) {
    curveColor_ = curveColor;
    areaColor_ = areaColor;
    duration_ = duration;
    startIndex_ = 0;
    update();  // the colours of the whole picture; a point's repaint covers only its part
}

void ChartRateFlow::reset() {
    if (!points_.empty()) {
        points_.clear();
    }
    update();
}

void ChartRateFlow::setSamples(const std::vector<zelto::TestBitrateSample>& samples) {
    if (samples.empty() || samples.back().slowStartPeriod()) {
        return;
    }
    if (startIndex_ == 0) {
        startIndex_ = static_cast<int>(samples.size()) - 1;
        update();  // points kept from before the start leave the picture
        return;
    }
    const std::vector<shell::BitrateTick> ticks = shell::bitrateTicks(samples);
    const std::optional<double> value = shell::rateFlowValue(ticks);
    if (!value) {
        return;  // durations summing to 0 or a bitrate not finite: no value to show
    }
    const shell::RateFlowShape before =
        shell::rateFlowShape(points_, startIndex_, width(), height());
    points_.push_back({*value, ticks.back().progress});
    // A sample comes 10 to 20 times a second: only what the new point changes
    // is painted again, and so is what lies beneath it.
    update(shell::rateFlowChange(
        before, shell::rateFlowShape(points_, startIndex_, width(), height()), width(), height()));
}

void ChartRateFlow::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    const shell::RateFlowShape shape = shell::rateFlowShape(points_, startIndex_, w, h);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!shape.area.isEmpty()) {
        painter.setPen(QPen(QBrush(Qt::black), 0.1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QBrush(areaColor_, Qt::SolidPattern));
        painter.drawPolygon(shape.area, Qt::OddEvenFill);
        painter.setBrush(QBrush(curveColor_, Qt::SolidPattern));
        painter.drawPolygon(shape.belowLevel, Qt::OddEvenFill);
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, h - 1, w, h - 1);
    painter.drawLine(0, h, 0, -h);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(0, shape.levelY, w, shape.levelY);
}
