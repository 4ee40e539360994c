// The arithmetic of the latency bar chart, apart from its widget: the bars'
// width and offset, a bar's rectangle, the red cross of a lost sample and
// the bar under the mouse.
#pragma once

#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>

namespace shell {

// Pixels between two bars.
inline constexpr int latencyBarGap = 4;

struct LatencyLayout {
    int barWidth = -1;
    int leftOffset = -1;
};

// `bars` bars across `width`, centred (integer divisions); `bars` above 0.
LatencyLayout latencyLayout(int width, int bars);

// Every sample at or above `timeout`, or not a number, becomes 0: a lost
// sample.
void zeroTimedOut(QList<double>& samples, int timeout);

// Bar `index` of a sample of `sample` against the largest `maximum`, from the
// bottom edge of a chart `height` high up: a rectangle of negative height.
QRect latencyBar(int index, double sample, double maximum, LatencyLayout layout, int height);

// The red cross that stands for lost sample `index`: twelve corners, arms
// about a fifth of the bar wide.
QPolygon latencyCross(int index, LatencyLayout layout, int height);

// "sample@centre@index" of the bar under `x` as the last paint laid it out,
// or "0@0@-1" when `x` is beside the bars or over a bar without a sample.
QString latencyHit(int x, const QList<double>& samples, int bars, LatencyLayout layout);

}  // namespace shell
