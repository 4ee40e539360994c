// Where a bit rate sits on the dial, and the progress figure under it.
#include "pages/speed_gauge.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pins the dial's uneven scale and the rounding and limits of the progress figure. Between marks
// the fraction grows evenly: 5500 is halfway from 1000 to 10000, so it gives 0.975, halfway from
// 0.95 to 1.
TEST(SpeedGauge, RatesFallOnTheirSegmentOfTheDial) {
    struct Case {
        double mbps;
        float fraction;
    };
    for (const Case& c : {Case{0, 0}, Case{2.5, 0.1f}, Case{5, 0.2f}, Case{20, 0.5f},
                          Case{60, 0.7f}, Case{100, 0.9f}, Case{1000, 0.95f}, Case{5500, 0.975f},
                          Case{10000, 1.0f}, Case{20000, 1.0f}, Case{-3, 0}}) {
        SCOPED_TRACE(c.mbps);
        EXPECT_NEAR(pages::gaugeFraction(c.mbps * 1e6), c.fraction, 1e-6);
    }
    // NaN fails every ordered comparison, so the limits tested above say nothing about it.
    EXPECT_EQ(pages::gaugeFraction(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(SpeedGauge, ProgressIsAWholePercentUpTo100) {
    struct Case {
        double percent;
        double shown;
    };
    for (const Case& c : {Case{0, 0}, Case{49.5, 50}, Case{99.4, 99}, Case{100.4, 100},
                          Case{250, 100}, Case{-5, 0}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(pages::shownProgress(c.percent), c.shown);
    }
}

}  // namespace
