// The browsing test's figures.
#include "engine/tests/browse/browse_figures.h"

#include <gtest/gtest.h>

namespace {

using namespace test_manager::browse;

// Checks the arithmetic behind the browsing test's progress and performance rate on plain numbers,
// without a browser.
TEST(BrowseFiguresTest, ProgressGrowsByAnEqualShareOfTheListPerPage) {
    // The page index starts at 0, so the first of 3 pages already counts as done: (0 + 1) * 100 /
    // 3.
    EXPECT_DOUBLE_EQ(pageProgress(0, 3), 100.0 / 3);
    EXPECT_DOUBLE_EQ(pageProgress(1, 3), 200.0 / 3);
    EXPECT_EQ(pageProgress(2, 3), 100.0);
    EXPECT_EQ(pageProgress(0, 1), 100.0);
}

TEST(BrowseFiguresTest, ThePerformanceRateFallsWithTheLoadingTimeToZero) {
    struct Case {
        std::uint32_t loading;
        std::uint32_t timeout;
        double rate;
    };
    // The rate is 100 * (1 - loading / timeout), but not below 0: 2500 of 10000 gives 75, and
    // 25000 would give -150. A zero timeout yields 0.
    const Case cases[] = {
        {2500, 10000, 75.0}, {0, 10000, 100.0}, {10000, 10000, 0.0},
        {25000, 10000, 0.0}, {0, 0, 0.0},       {10, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loading << " of " << c.timeout);
        EXPECT_EQ(performanceRate(c.loading, c.timeout), c.rate);
    }
}

TEST(BrowseFiguresTest, TheAverageOfNoPageIsZero) {
    // The first argument is the sum of the rates, the second the number of pages: 150 / 2 = 75.
    EXPECT_EQ(performanceRateAverage(150.0, 2), 75.0);
    EXPECT_EQ(performanceRateAverage(0.0, 0), 0.0);
}

}  // namespace
