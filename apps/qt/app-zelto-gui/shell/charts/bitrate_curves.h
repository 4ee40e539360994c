// The arithmetic of the two throughput charts, apart from their widgets:
// smoothing of bitrate samples, the interactive download and upload curves
// with their hover marks, and the live area with its latest-value level.
//
// A divisor of 0 (no duration, a window of samples whose durations sum to 0,
// a maximum of 0) leaves the curve concerned without points, so nothing of it
// is drawn and no undefined number reaches the painter.
#pragma once

#include <QList>
#include <QPolygon>
#include <QRegion>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelto {
class TestBitrateSample;
}

namespace shell {

// What the charts read of one bitrate sample.
struct BitrateTick {
    double bitrate = 0;
    std::uint32_t duration = 0;
    bool slowStart = false;
    double progress = 0;  // phase progress in percent, slow start excluded
};

BitrateTick bitrateTick(const zelto::TestBitrateSample& sample);
std::vector<BitrateTick> bitrateTicks(const std::vector<zelto::TestBitrateSample>& samples);

struct SmoothedRate {
    double value = 0;  // not finite when its window's durations sum to 0
    bool slowStart = false;
    std::uint32_t duration = 0;
};

// Per tick k: the bitrates over the durations of ticks max(k - 15, 0) to k,
// with the slow-start flag and the duration of tick k.
std::vector<SmoothedRate> smoothBitrateSamples(std::span<const BitrateTick> ticks);

// One curve of the interactive chart; the three lists have one entry per point.
struct CurvePoints {
    QList<double> x;
    QList<double> y;
    QList<double> value;
};

struct InteractCurves {
    CurvePoints download;
    CurvePoints upload;
};

// Both curves on a widget of `width` by `height`: time since the end of slow
// start on the scale of the longer phase, a tenth of headroom above the
// highest value; each starts at (0, height) with value 0.
InteractCurves interactCurves(std::span<const SmoothedRate> download,
                              std::span<const SmoothedRate> upload, int downloadDuration,
                              int uploadDuration, int width, int height);

// The index of the point nearest to `x`, the first of equals (a strictly
// smaller distance wins); 0 when no point lies nearer than `limit`.
int nearestPoint(const QList<double>& xs, int x, double limit);

// The live area's value of a phase so far: 1000 times the bitrates over the
// durations of the last 16 ticks at most; none when there are no ticks,
// their durations sum to 0 or a bitrate is not finite.
std::optional<double> rateFlowValue(std::span<const BitrateTick> ticks);

struct RateFlowPoint {
    double value = 0;
    double progress = 0;  // percent of the phase
};

// The live area on a widget of `width` by `height`, from point `startIndex`
// on: `area` is the whole area under the curve, `belowLevel` the part of it
// under the level of the latest value, `levelY` that level's y. Both
// polygons are empty when there is nothing to draw (no point from
// `startIndex` on, or a maximum of 0); the level then lies on the bottom edge.
struct RateFlowShape {
    QPolygon area;
    QPolygon belowLevel;
    int levelY = 0;
};

RateFlowShape rateFlowShape(std::span<const RateFlowPoint> points, int startIndex, int width,
                            int height);

// The part of a `width` by `height` widget whose pixels can differ between
// the live area drawn as `before` and as `after`, the same points with more
// added. A new scale, start or size moves the points drawn before (and so
// does an empty `before`): the whole widget. Otherwise the band between the
// two levels, the columns from the last point before to the last point after,
// and the segments that reach the band, whose crossings with the level move
// with it; each with a margin for antialiasing and the rounding of crossings.
QRegion rateFlowChange(const RateFlowShape& before, const RateFlowShape& after, int width,
                       int height);

}  // namespace shell
