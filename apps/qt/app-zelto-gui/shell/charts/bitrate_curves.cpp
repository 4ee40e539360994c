#include "shell/charts/bitrate_curves.h"

#include <algorithm>
#include <cmath>

#include "engine/api/test/test_speed_samples.h"

namespace shell {

namespace {

// Samples in one smoothing window, and in the live area's value.
constexpr std::size_t kWindow = 16;

// The first index past slow start, 0 when there is none.
std::size_t endOfSlowStart(std::span<const SmoothedRate> rates) {
    const auto found = std::find_if(rates.begin(), rates.end(),
                                    [](const SmoothedRate& r) { return !r.slowStart; });
    return found == rates.end() ? 0 : static_cast<std::size_t>(found - rates.begin());
}

bool allFinite(std::span<const SmoothedRate> rates) {
    return std::all_of(rates.begin(), rates.end(),
                       [](const SmoothedRate& r) { return std::isfinite(r.value); });
}

double largestValue(std::span<const SmoothedRate> rates) {
    double largest = 0;
    for (const SmoothedRate& rate : rates)
        largest = std::max(largest, rate.value);
    return largest;
}

CurvePoints curve(std::span<const SmoothedRate> rates, double scale, double maximum, int height) {
    CurvePoints points;
    points.x.append(0);
    points.y.append(height);
    points.value.append(0);
    double elapsed = 0;
    for (const SmoothedRate& rate : rates) {
        elapsed += rate.duration;
        points.x.append(elapsed * scale);
        points.y.append((1 - rate.value / maximum) * height);
        points.value.append(rate.value / 10000);
    }
    return points;
}

}  // namespace

BitrateTick bitrateTick(const zelto::TestBitrateSample& sample) {
    return {sample.bitrate(), sample.duration(), sample.slowStartPeriod(),
            sample.timeProgressExcludingSlowStart()};
}

std::vector<BitrateTick> bitrateTicks(const std::vector<zelto::TestBitrateSample>& samples) {
    std::vector<BitrateTick> ticks;
    ticks.reserve(samples.size());
    for (const zelto::TestBitrateSample& sample : samples)
        ticks.push_back(bitrateTick(sample));
    return ticks;
}

std::vector<SmoothedRate> smoothBitrateSamples(std::span<const BitrateTick> ticks) {
    std::vector<SmoothedRate> smoothed;
    smoothed.reserve(ticks.size());
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        double bitrates = 0;
        double durations = 0;
        for (std::size_t j = k >= kWindow - 1 ? k - (kWindow - 1) : 0; j <= k; ++j) {
            bitrates += ticks[j].bitrate;
            durations += ticks[j].duration;
        }
        smoothed.push_back({bitrates / durations, ticks[k].slowStart, ticks[k].duration});
    }
    return smoothed;
}

InteractCurves interactCurves(std::span<const SmoothedRate> download,
                              std::span<const SmoothedRate> upload, int downloadDuration,
                              int uploadDuration, int width, int height) {
    download = download.subspan(endOfSlowStart(download));
    upload = upload.subspan(endOfSlowStart(upload));
    // A curve with an undefined value is left out, and so is its share of
    // the maximum.
    const bool downloadKept = allFinite(download);
    const bool uploadKept = allFinite(upload);
    const double maximum = 1.1 * std::max(downloadKept ? largestValue(download) : 0.0,
                                          uploadKept ? largestValue(upload) : 0.0);
    const int longer = std::max(downloadDuration, uploadDuration);

    InteractCurves curves;
    if (longer == 0 || maximum == 0) {
        return curves;
    }
    const double scale = static_cast<double>(width) / longer;
    if (downloadKept)
        curves.download = curve(download, scale, maximum, height);
    if (uploadKept)
        curves.upload = curve(upload, scale, maximum, height);
    return curves;
}

int nearestPoint(const QList<double>& xs, int x, double limit) {
    int nearest = 0;
    double best = limit;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        const double distance = std::abs(x - xs[i]);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

std::optional<double> rateFlowValue(std::span<const BitrateTick> ticks) {
    const std::span<const BitrateTick> last = ticks.last(std::min(ticks.size(), kWindow));
    double bitrates = 0;
    double durations = 0;
    for (const BitrateTick& tick : last) {
        bitrates += tick.bitrate;
        durations += tick.duration;
    }
    if (durations == 0) {
        return std::nullopt;
    }
    const double value = 1000 * bitrates / durations;
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

RateFlowShape rateFlowShape(std::span<const RateFlowPoint> points, int startIndex, int width,
                            int height) {
    RateFlowShape shape;
    shape.levelY = height;
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) >= points.size()) {
        return shape;
    }
    const std::span<const RateFlowPoint> shown = points.subspan(startIndex);
    double maximum = 0;
    for (const RateFlowPoint& point : shown)
        maximum = std::max(maximum, point.value);
    if (!(maximum > 0) || !std::isfinite(maximum)) {
        return shape;
    }
    const double e = width / 100.0;
    const double level = shown.back().value / maximum;
    const int levelY = static_cast<int>((1 - level) * height);
    shape.levelY = levelY;

    shape.area << QPoint(0, height);
    for (const RateFlowPoint& point : shown) {
        shape.area << QPoint(static_cast<int>(e * point.progress),
                             static_cast<int>((1 - point.value / maximum) * height));
    }
    shape.area << QPoint(static_cast<int>(e * shown.back().progress), height);

    // The same area cut at the level: where the curve rises above the level
    // the outline follows the level, with a point where the two cross.
    shape.belowLevel << QPoint(0, height);
    double o = 0;  // previous progress
    double t = 0;  // previous relative value
    double g = 0;
    for (const RateFlowPoint& point : shown) {
        const double v = point.progress;
        const double w = point.value / maximum;
        const double slope = v != o ? (w - t) / (v - o) : 0;
        const bool previousAbove = t > level;
        g = slope != 0 ? (v * slope + (level - w)) / slope : v;
        if (w >= level) {
            if (previousAbove)
                g = v;
            shape.belowLevel << QPoint(static_cast<int>(g * e), levelY);
        } else {
            if (previousAbove)
                shape.belowLevel << QPoint(static_cast<int>(g * e), levelY);
            g = v;
            shape.belowLevel << QPoint(static_cast<int>(v * e), static_cast<int>((1 - w) * height));
        }
        o = v;
        t = w;
    }
    shape.belowLevel << QPoint(static_cast<int>(g * e), height);
    return shape;
}

QRegion rateFlowChange(const RateFlowShape& before, const RateFlowShape& after, int width,
                       int height) {
    const QRect widget(0, 0, width, height);
    // All of `before` but its closing vertex, the bottom right corner of its
    // last point, starts `after`.
    const qsizetype kept = before.area.size() - 1;
    if (kept < 1 || after.area.size() <= kept ||
        !std::equal(before.area.begin(), before.area.begin() + kept, after.area.begin())) {
        return widget;
    }
    // The 0.1 px outline and the antialiased edges reach a pixel beyond a
    // vertex; a crossing rounded down moves an edge by up to one more.
    constexpr int kMargin = 2;
    // Every rectangle of the region costs each widget beneath a pass of its
    // own: a segment that ends a few pixels under the band deepens the band.
    constexpr int kDeepen = 8;
    const int upper = std::min(before.levelY, after.levelY);
    const int lower = std::max(before.levelY, after.levelY);
    const int top = upper - kMargin;
    int bandBottom = lower + kMargin;
    QRegion change;

    // The part under the level follows a segment that reaches the band only
    // from its crossing down, and the crossing moves with the level; above
    // the band neither picture draws it.
    for (qsizetype i = 1; i < kept; ++i) {
        const QPoint a = before.area[i - 1];
        const QPoint b = before.area[i];
        const int high = std::min(a.y(), b.y());
        const int low = std::max(a.y(), b.y());
        if (high > lower || low < upper) {
            continue;
        }
        if (low <= lower + kDeepen) {
            bandBottom = std::max(bandBottom, low + kMargin);
        } else {
            change +=
                QRect(QPoint(std::min(a.x(), b.x()) - kMargin, std::max(high, upper) - kMargin),
                      QPoint(std::max(a.x(), b.x()) + kMargin, low + kMargin));
        }
    }
    change += QRect(QPoint(0, top), QPoint(width - 1, bandBottom));

    const int lastBefore = before.area.back().x();
    const int lastAfter = after.area.back().x();
    change += QRect(std::min(lastBefore, lastAfter) - kMargin, 0,
                    std::abs(lastAfter - lastBefore) + 1 + 2 * kMargin, height);
    return change & widget;
}

}  // namespace shell
