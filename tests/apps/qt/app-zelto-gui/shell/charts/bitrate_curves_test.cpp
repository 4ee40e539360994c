// The arithmetic of the throughput charts: smoothing, the interactive curves
// with their nearest points, and the live area cut at the latest level.
#include "shell/charts/bitrate_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "apps/support/qt_printers.h"

namespace {

using shell::RateFlowPoint;
using shell::SmoothedRate;

// Copied into the type the cases use, so that a comparison covers the number of points and their
// order.
std::vector<QPoint> pointsOf(const QPolygon& polygon) {
    return {polygon.begin(), polygon.end()};
}

TEST(BitrateCurves, SmoothingAveragesOverTheLastSixteenSamples) {
    std::vector<shell::BitrateTick> ticks;
    // Rising bitrates make each window's average different, so a wrong length is noticed: at the
    // last sample 16 values give 200 / 32 = 6.25, while 17 would give 204 / 34 = 6.
    for (int k = 0; k < 20; ++k) {
        ticks.push_back({static_cast<double>(k + 1), 2, k < 3, 0});
    }
    const std::vector<SmoothedRate> smoothed = shell::smoothBitrateSamples(ticks);
    ASSERT_EQ(smoothed.size(), 20u);
    // Bitrates 1..k+1 over 2 each while the window fills, then 16 of them.
    EXPECT_DOUBLE_EQ(smoothed[0].value, 1.0 / 2);
    EXPECT_DOUBLE_EQ(smoothed[3].value, 10.0 / 8);
    EXPECT_DOUBLE_EQ(smoothed[15].value, 136.0 / 32);
    EXPECT_DOUBLE_EQ(smoothed[19].value, 200.0 / 32);  // 5 to 20
    // The slow-start flag is the sample's own, even though its value averages over earlier ones:
    // sample 3 is clear of it while its window still holds three flagged samples.
    EXPECT_TRUE(smoothed[2].slowStart);
    EXPECT_FALSE(smoothed[3].slowStart);
    // The duration also stays that of the one sample, 2, not the 32 of the window. The curves add
    // these up to place their points.
    EXPECT_EQ(smoothed[19].duration, 2u);
}

TEST(BitrateCurves, SmoothingAWindowWithoutDurationGivesNoFiniteValue) {
    const std::vector<shell::BitrateTick> ticks{
        {5, 0, false, 0}, {5, 0, false, 0}, {5, 4, false, 0}};
    const std::vector<SmoothedRate> smoothed = shell::smoothBitrateSamples(ticks);
    // 10 / 0 stays in the result as it is, so whoever draws the values has to expect ones that are
    // not finite.
    EXPECT_FALSE(std::isfinite(smoothed[1].value));
    // One sample with a duration makes the window usable again: 5 + 5 + 5 over 0 + 0 + 4.
    EXPECT_DOUBLE_EQ(smoothed[2].value, 15.0 / 4);
}

TEST(BitrateCurves, InteractiveCurvesStartAfterSlowStartOnTheScaleOfTheLongerPhase) {
    // The slow-start value 1000 takes no part in the maximum (40 x 1.1).
    const std::vector<SmoothedRate> download{{1000, true, 10}, {20, false, 10}, {40, false, 10}};
    const std::vector<SmoothedRate> upload{{30, false, 20}};
    // The phases last 20 and 40 and the area is 100 by 50. Both curves divide by 40: the
    // download's two samples of 10 end at 20 / 40 * 100 = 50. Its slow-start sample adds no width.
    const shell::InteractCurves curves = shell::interactCurves(download, upload, 20, 40, 100, 50);

    const double maximum = 44;
    // The leading 0 is an added starting point at the bottom left, so a curve has one point more
    // than the samples it draws.
    EXPECT_EQ(curves.download.x, (QList<double>{0, 25, 50}));
    EXPECT_EQ(curves.download.y,
              (QList<double>{50, (1 - 20 / maximum) * 50, (1 - 40 / maximum) * 50}));
    // Values are handed out divided by 10000, so 20 becomes 0.002; the added starting point has 0.
    EXPECT_EQ(curves.download.value, (QList<double>{0, 0.002, 0.004}));
    EXPECT_EQ(curves.upload.x, (QList<double>{0, 50}));
    EXPECT_EQ(curves.upload.y, (QList<double>{50, (1 - 30 / maximum) * 50}));
}

TEST(BitrateCurves, ACurveAllInSlowStartIsDrawnWhole) {
    const std::vector<SmoothedRate> download{{10, true, 5}, {10, true, 5}};
    const shell::InteractCurves curves = shell::interactCurves(download, download, 10, 10, 10, 10);
    // With nothing left after slow start, the samples are used from the first one on instead of
    // giving an empty curve.
    EXPECT_EQ(curves.download.x, (QList<double>{0, 5, 10}));
}

TEST(BitrateCurves, ADivisorOfZeroLeavesItsCurveWithoutPoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<SmoothedRate> good{{10, false, 5}, {20, false, 5}};
    struct Case {
        const char* name;
        std::vector<SmoothedRate> download;
        std::vector<SmoothedRate> upload;
        int downloadDuration;
        int uploadDuration;
        bool downloadDrawn;
        bool uploadDrawn;
    };
    // The first two rows break a divisor that both curves share, the longer duration or the common
    // maximum, so both go. In the other two only one curve has a value that is not finite, and the
    // other must still be drawn.
    const Case cases[] = {
        {"no duration", good, good, 0, 0, false, false},
        {"maximum 0", {{0, false, 5}}, {{0, false, 5}}, 10, 10, false, false},
        {"download window without duration",
         {{nan, false, 0}, {5, false, 5}},
         good,
         10,
         10,
         false,
         true},
        {"upload value infinite", good, {{inf, false, 0}}, 10, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::InteractCurves curves = shell::interactCurves(
            c.download, c.upload, c.downloadDuration, c.uploadDuration, 100, 50);
        EXPECT_EQ(curves.download.x.isEmpty(), !c.downloadDrawn);
        EXPECT_EQ(curves.upload.x.isEmpty(), !c.uploadDrawn);
        // Whatever is kept must have finite coordinates throughout; an empty curve passes this
        // loop without a check.
        for (const shell::CurvePoints* curve : {&curves.download, &curves.upload}) {
            for (qsizetype i = 0; i < curve->x.size(); ++i) {
                EXPECT_TRUE(std::isfinite(curve->x[i]) && std::isfinite(curve->y[i]));
            }
        }
    }
    // The kept curve is scaled by its own maximum: 20 x 1.1 at the top.
    const std::vector<SmoothedRate> undefined{{nan, false, 0}};
    // The NaN must stay out of the common maximum too, or it would spoil the scale of the upload
    // curve.
    const shell::InteractCurves curves = shell::interactCurves(undefined, good, 10, 10, 100, 50);
    EXPECT_DOUBLE_EQ(curves.upload.y.back(), (1 - 20 / 22.0) * 50);
}

TEST(BitrateCurves, TheNearestPointWinsAndTheFirstOfEqualDistances) {
    // For x 15 the distances are 15, 5, 5 and 25, and index 1 wins as the first of the two equal
    // ones. For 500 the nearest is 460 away, beyond the limit of 100, and the answer is 0, the
    // same as for a hit on the first point.
    const QList<double> xs{0, 10, 20, 40};
    struct Case {
        int x;
        double limit;
        int expected;
    };
    const Case cases[] = {
        {15, 100, 1},                                             // halfway between 10 and 20
        {19, 100, 2}, {-5, 100, 0}, {39, 100, 3}, {500, 100, 0},  // nothing nearer than the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(shell::nearestPoint(xs, c.x, c.limit), c.expected);
    }
}

TEST(BitrateCurves, TheLiveValueUsesTheLastSixteenSamples) {
    std::vector<shell::BitrateTick> ticks(20, {1, 1, false, 0});
    ticks[0] = {1000, 1, false, 0};  // outside the window
    ticks[19] = {17, 1, false, 0};
    // The window is samples 4 to 19: fifteen bitrates of 1 and one of 17 make 32, over a duration
    // of 16, times 1000 gives 2000. Had sample 0 counted, its 1000 would show at once.
    EXPECT_EQ(shell::rateFlowValue(ticks), std::optional<double>(1000.0 * (15 + 17) / 16));
    EXPECT_EQ(shell::rateFlowValue({}), std::nullopt);
    // Samples without any duration have no rate. Unlike the smoothing, this function then returns
    // no value instead of one that is not finite.
    const std::vector<shell::BitrateTick> stalled(3, {1, 0, false, 0});
    EXPECT_EQ(shell::rateFlowValue(stalled), std::nullopt);
    for (const double bitrate :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        ticks[19].bitrate = bitrate;
        EXPECT_EQ(shell::rateFlowValue(ticks), std::nullopt) << bitrate;
    }
}

TEST(BitrateCurves, TheLiveAreaBelowTheLatestLevelTakesTheCurveColour) {
    struct Case {
        const char* name;
        // A point is its value followed by its x, which goes into the polygon unchanged.
        std::vector<RateFlowPoint> points;
        int startIndex;
        std::vector<QPoint> area;
        std::vector<QPoint> belowLevel;
        // The y of the latest point. It grows downwards, so 0 is the top and 100 the bottom.
        int levelY;
    };
    // In the second row the maximum 128 lies at the top, so the latest value 64 gives level 50.
    // The peak is cut where the line crosses that level: falling from (16, 0) to (24, 75) it does
    // so at 16 + 8 * 50 / 75 = 21.3, kept as 21. Rising, it leaves the level at (8, 50) itself,
    // which is why that point appears twice.
    const Case cases[] = {
        {"one point at the maximum fills to the top",
         {{5, 10}, {8, 20}},
         1,
         {{0, 100}, {20, 0}, {20, 100}},
         {{0, 100}, {20, 0}, {20, 100}},
         0},
        {"a peak above the level, a dip below it and back",
         {{64, 8}, {128, 16}, {32, 24}, {64, 32}},
         0,
         {{0, 100}, {8, 50}, {16, 0}, {24, 75}, {32, 50}, {32, 100}},
         {{0, 100}, {8, 50}, {8, 50}, {21, 50}, {24, 75}, {32, 50}, {32, 100}},
         50},
        {"a latest value under an earlier peak",
         {{128, 8}, {32, 32}},
         0,
         {{0, 100}, {8, 0}, {32, 75}, {32, 100}},
         {{0, 100}, {2, 75}, {32, 75}, {32, 100}},
         75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::RateFlowShape shape = shell::rateFlowShape(c.points, c.startIndex, 100, 100);
        EXPECT_EQ(pointsOf(shape.area), c.area);
        EXPECT_EQ(pointsOf(shape.belowLevel), c.belowLevel);
        EXPECT_EQ(shape.levelY, c.levelY);
    }
}

TEST(BitrateCurves, TheLiveAreaWithNothingToScaleDrawsOnlyTheBottomLevel) {
    struct Case {
        const char* name;
        std::vector<RateFlowPoint> points;
        int startIndex;
    };
    const Case cases[] = {
        {"no points", {}, 0},
        {"start past the points", {{5, 10}}, 3},
        {"maximum 0", {{0, 10}, {0, 20}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width and height differ here, so the expected level of 80 can only be the height, the
        // bottom edge.
        const shell::RateFlowShape shape = shell::rateFlowShape(c.points, c.startIndex, 100, 80);
        EXPECT_TRUE(shape.area.isEmpty());
        EXPECT_TRUE(shape.belowLevel.isEmpty());
        EXPECT_EQ(shape.levelY, 80);
    }
}

}  // namespace
