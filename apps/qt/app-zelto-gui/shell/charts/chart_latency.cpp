/*
 * Draws one bar per latency sample, scaled to the largest, and a red cross for a sample of 0.
 * Painting also computes the layout that hitTest reads, so a hit refers to the bars as last
 * painted.
 */
#include "shell/charts/chart_latency.h"

#include <QPainter>
#include <algorithm>

#include "shell/display_helpers.h"

ChartLatency::ChartLatency(QWidget* parent) : QWidget(parent) {}

ChartLatency::~ChartLatency() = default;

void ChartLatency::configure(const QColor& barColor, int bars, int samplesTimeout) {
    barColor_ = barColor;
    bars_ = bars;
    samplesTimeout_ = samplesTimeout;
}

void ChartLatency::setSamples(std::optional<QList<double>> samples, int highlight) {
    if (samples) {
        samples_ = std::move(*samples);
        highlightIndex_ = highlight;
        if (highlight != rememberedHighlight_)
            update();
        return;
    }
    // Without samples only the highlight changes; remembering it spares a repaint when the same
    // bar is reported again.
    highlightIndex_ = highlight;
    if (highlight != rememberedHighlight_) {
        rememberedHighlight_ = highlight;
        update();
    }
}

QString ChartLatency::hitTest(int x) const {
    return shell::latencyHit(x, samples_, bars_, layout_);
}

void ChartLatency::paintEvent(QPaintEvent*) {
    if (bars_ <= 0) {
        return;
    }
    lastHeight_ = height();
    lastWidth_ = width();
    const int h = lastHeight_;
    layout_ = shell::latencyLayout(lastWidth_, bars_);
    // This comes before the maximum is taken, so a timed-out sample does not shrink the other
    // bars. Samples of 20, 0 and 40 within the timeout give a maximum of 40, two bars and a cross
    // between them.
    shell::zeroTimedOut(samples_, samplesTimeout_);
    double maximum = 0;
    for (double sample : samples_)
        maximum = std::max(maximum, sample);

    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0.1));
    const QColor highlighted = shell::blendColors(barColor_, Qt::black, 0.3);
    for (int i = 0; i < samples_.size(); ++i) {
        if (samples_[i] != 0) {
            // Only negative samples leave no positive maximum to scale by.
            if (maximum > 0) {
                painter.setBrush(i == highlightIndex_ ? highlighted : barColor_);
                painter.drawRect(shell::latencyBar(i, samples_[i], maximum, layout_, h));
            }
            continue;
        }
        painter.setBrush(QBrush(QColor(255, 0, 0), Qt::SolidPattern));
        painter.drawPolygon(shell::latencyCross(i, layout_, h));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, h - 1, lastWidth_, h - 1);
    // The arguments are end points, not lengths: the line runs past the top edge and is clipped
    // there, which leaves an axis along the full left side.
    painter.drawLine(0, h, 0, -h);
}
