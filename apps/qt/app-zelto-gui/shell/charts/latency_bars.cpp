/*
 * Turns latency samples into pixel geometry and maps a mouse position back to a sample. The bar,
 * cross and hit functions keep no state and take the layout as an argument, so a hit matches the
 * picture only with the layout it was painted with.
 */
#include "shell/charts/latency_bars.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

namespace shell {

LatencyLayout latencyLayout(int width, int bars) {
    LatencyLayout layout;
    // Width 300 with 7 bars gives 42 pixels a bar, so 38 without the gap; the 6 left over make an
    // offset of 3.
    layout.barWidth = width / bars - latencyBarGap;
    layout.leftOffset = (width - (layout.barWidth + latencyBarGap) * bars) / 2;
    return layout;
}

void zeroTimedOut(QList<double>& samples, int timeout) {
    for (double& sample : samples) {
        // Written as "not below" so that a sample that is not a number is lost too.
        if (!(sample < timeout))
            sample = 0;
    }
}

QRect latencyBar(int index, double sample, double maximum, LatencyLayout layout, int height) {
    const int x = index * (layout.barWidth + latencyBarGap) + layout.leftOffset;
    // The height is negative because y grows downwards: 50 of a maximum of 200 in height 100 gives
    // -25.
    return QRect(x, height, layout.barWidth, static_cast<int>(-height * sample / maximum));
}

QPolygon latencyCross(int index, LatencyLayout layout, int height) {
    const int bar = layout.barWidth;
    // A bar 38 wide gives s 30, m 4, q 7 and k 4.
    const int s = static_cast<int>(0.8 * bar);
    const int m = (bar - s) / 2;
    const int q = bar / 5;
    const int k = static_cast<int>(std::sqrt(q * q / 2));
    const int left = index * (bar + latencyBarGap) + m + layout.leftOffset;
    const int right = left + s;
    const int bottom = height - m;
    const int top = bottom - s;
    const int h = s / 2;
    // The thirteenth point repeats the first and closes the outline.
    return QPolygon({QPoint(left, top + k), QPoint(left + k, top), QPoint(left + h, top + h - k),
                     QPoint(right - k, top), QPoint(right, top + k), QPoint(left + h + k, top + h),
                     QPoint(right, bottom - k), QPoint(right - k, bottom),
                     QPoint(left + h, top + h + k), QPoint(left + k, bottom),
                     QPoint(left, bottom - k), QPoint(left + h - k, top + h),
                     QPoint(left, top + k)});
}

QString latencyHit(int x, const QList<double>& samples, int bars, LatencyLayout layout) {
    const int pitch = layout.barWidth + latencyBarGap;
    const QString none = QStringLiteral("0@0@-1");
    // A chart narrower than its bars has no pitch to divide by.
    if (pitch <= 0 || bars <= 0 || x <= layout.leftOffset || x > bars * pitch) {
        return none;
    }
    // The gap after a bar counts as that bar: with width 38 and offset 3, x 50 gives index 1,
    // centre 66.
    const int index = std::min((x - layout.leftOffset) / pitch, bars - 1);
    if (index >= samples.size()) {
        return none;
    }
    const int centre = static_cast<int>((index + 0.5) * pitch + layout.leftOffset);
    return QString::number(samples[index], 'g', 6) + QLatin1Char('@') + QString::number(centre) +
           QLatin1Char('@') + QString::number(index);
}

}  // namespace shell
