// The latency phase's samples and statistics.
#include "engine/api/test/latency_statistics.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

namespace pimpl = zelto::pimpl;

// Progress keeps its default here, because the cases built from this helper look only at the
// status and latency of a sample.
pimpl::TestLatencySample answered(double latency) {
    pimpl::TestLatencySample sample;
    sample.status = zelto::TestStatusOk;
    sample.latency = latency;
    return sample;
}

// The latency stays at its default, so a sample with another status would pull the average and
// minimum down if it were counted.
pimpl::TestLatencySample with_status(zelto::TestStatusType status) {
    pimpl::TestLatencySample sample;
    sample.status = status;
    return sample;
}

// An expected value of nullopt means that no figures at all may come back, which is different from
// figures that are all zero.
struct FiguresCase {
    const char* label;
    std::vector<pimpl::TestLatencySample> samples;
    std::optional<pimpl::LatencyFigures> expected;
};

// The expected figures stand in the order average, minimum, median, jitter. For 10, 20, 30, 40
// they are 100 / 4 = 25, then 10, then (20 + 30) / 2 = 25 for the two middle values, then 40 - 10
// = 30, as jitter is the largest latency minus the smallest.
TEST(LatencyStatisticsTest, FiguresOfTheAnsweredSamples) {
    const FiguresCase cases[] = {
        {"even count",
         {answered(10), answered(20), answered(30), answered(40)},
         {{25, 10, 25, 30}}},
        {"odd count", {answered(10), answered(20), answered(40)}, {{70.0 / 3, 10, 20, 30}}},
        {"unanswered samples and order do not count",
         {answered(40), with_status(zelto::TestStatusTimeout), answered(10), answered(30),
          with_status(zelto::TestStatusNone), answered(20)},
         {{25, 10, 25, 30}}},
        {"one sample", {answered(7.5)}, {{7.5, 7.5, 7.5, 0}}},
        // Sorted first, the same values would sum to 0.6000000000000001.
        {"summed in sample order",
         {answered(0.3), answered(0.2), answered(0.1)},
         {{(0.3 + 0.2 + 0.1) / 3, 0.1, 0.2, 0.3 - 0.1}}},
        {"even count out of order",
         {answered(5), answered(9), answered(1), answered(7), answered(3), answered(11)},
         {{6, 1, 6, 10}}},
        // (a + b) / 2 would overflow to infinity; the sum itself does.
        {"two middle values near the largest double",
         {answered(1.7e308), answered(1.6e308)},
         {{std::numeric_limits<double>::infinity(), 1.6e308, 1.65e308, 1.7e308 - 1.6e308}}},
        {"none answered", {with_status(zelto::TestStatusTimeout)}, std::nullopt},
        {"no samples", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto figures = pimpl::latency_figures(c.samples);
        // This must stop the test on a mismatch, since the block below reads both optionals after
        // testing only one.
        ASSERT_EQ(figures.has_value(), c.expected.has_value());
        if (figures) {
            // The average is compared exactly, as EXPECT_DOUBLE_EQ accepts a few units in the last
            // place and would hide a changed order of summing. Equality also holds for the
            // infinity case.
            EXPECT_EQ(figures->average, c.expected->average);
            EXPECT_DOUBLE_EQ(figures->minimum, c.expected->minimum);
            EXPECT_DOUBLE_EQ(figures->median, c.expected->median);
            EXPECT_DOUBLE_EQ(figures->jitter, c.expected->jitter);
        }
    }
}

TEST(LatencyStatisticsTest, StatisticsGoToThePhaseAndItsFirstServer) {
    pimpl::TestSpeedLatency phase;
    phase.samples = {answered(10), answered(20), answered(30), answered(40)};
    // The second entry is there to show that it stays untouched.
    phase.serversStats.resize(2);
    // With answered samples the time-out of 3000 plays no part: the average below is 25.
    pimpl::record_latency_statistics(phase, 3000, false);

    EXPECT_EQ(phase.average, 25);
    EXPECT_EQ(phase.minimum, 10);
    EXPECT_EQ(phase.median, 25);
    EXPECT_EQ(phase.jitter, 30);
    const auto& first = phase.serversStats[0];
    EXPECT_EQ(first.average, 25);
    EXPECT_EQ(first.minimum, 10);
    EXPECT_EQ(first.jitter, 30);
    EXPECT_EQ(phase.serversStats[1].average, 0) << "only the first entry";
}

TEST(LatencyStatisticsTest, AllTimedOutGivesTheTimeOutInMilliseconds) {
    struct Case {
        bool interrupted;
        double average;
    };
    // The same ten lost samples give an average of 3000 when the phase ran to its end, but 0 when
    // it was interrupted.
    for (const auto& c : {Case{false, 3000}, Case{true, 0}}) {
        SCOPED_TRACE(c.interrupted);
        pimpl::TestSpeedLatency phase;
        phase.samples.assign(10, with_status(zelto::TestStatusTimeout));
        // Distinct values other than zero make it visible if the function clears or overwrites
        // these fields.
        phase.minimum = 1;
        phase.median = 2;
        phase.jitter = 3;
        phase.serversStats.resize(1);
        pimpl::record_latency_statistics(phase, 3000, c.interrupted);

        EXPECT_EQ(phase.average, c.average);
        EXPECT_EQ(phase.minimum, 1) << "kept";
        EXPECT_EQ(phase.median, 2) << "kept";
        EXPECT_EQ(phase.jitter, 3) << "kept";
        EXPECT_EQ(phase.serversStats[0].average, 0) << "the server entry is left alone";
    }
}

TEST(LatencyStatisticsTest, ARequestBecomesASample) {
    // Request 3 of 10 gives a progress of 3 / 10 * 100 = 30.
    const auto ok = pimpl::latency_sample(3, 10, 12345);
    EXPECT_EQ(ok.status, zelto::TestStatusOk);
    EXPECT_EQ(ok.progress, 30);
    EXPECT_DOUBLE_EQ(ok.latency, 12.345) << "microseconds to ms with the fraction";

    // An absent time stands for a request without an answer. It still moves the progress on, here
    // to 100.
    const auto lost = pimpl::latency_sample(10, 10, std::nullopt);
    EXPECT_EQ(lost.status, zelto::TestStatusTimeout);
    EXPECT_EQ(lost.progress, 100);
    EXPECT_EQ(lost.latency, 0);
}

}  // namespace
