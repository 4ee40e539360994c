/*
 * Checks the arithmetic that turns byte counters into the figures of a speed test, tick by tick.
 * SamplerFigures builds a sample from a tick's bytes and the earlier samples, then updates the
 * peak, the averages and each server's share. The tests set its elapsed time and slow start state
 * by hand, so no clock or transfer is needed. Rates are bytes * 8000 / milliseconds, which is bits
 * per second.
 */
#include "engine/tests/speed/transfer/sampler_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace test_manager::common;
using zelto::pimpl::TestBitrateSample;

TestBitrateSample sample(std::uint64_t bytes, std::uint32_t ms, bool slow_start = false) {
    TestBitrateSample s;
    s.bytesTransferred = bytes;
    s.duration = ms;
    s.slowStartPeriod = slow_start;
    return s;
}

// A tick is 100 ms: 30 % of 5000 ms is 1500 ms, so 15 ticks. Short durations still get one tick,
// as a window of 0 would hold no samples: 100 ms gives 0.3 and becomes 1.
TEST(SamplerFigures, PeakWindowIsThirtyPercentOfTheDurationInTicks) {
    struct Case {
        std::uint32_t duration;
        std::int32_t window;
    };
    for (const Case& c :
         {Case{5000, 15}, Case{1000, 3}, Case{10000, 30}, Case{333, 1}, Case{100, 1}, Case{0, 1}}) {
        EXPECT_EQ(peak_window(c.duration), c.window) << c.duration;
    }
}

TEST(SamplerFigures, MovingBitrateSpansTheTickAndUpToTwentyEarlierSamples) {
    TaskCounters none;
    SamplerFigures figures(5000, 0, {}, none);
    std::vector<TestBitrateSample> samples;
    // First sample: the instant rate.
    TestBitrateSample first = figures.buildSample(1000, {}, 100, samples);
    EXPECT_DOUBLE_EQ(first.bitrate, 1000 * 8000.0 / 100);
    EXPECT_EQ(first.duration, 100U);
    EXPECT_EQ(first.bytesTransferred, 1000U);

    // 30 earlier samples of 500 bytes per 100 ms: only the last 20 count.
    samples.assign(30, sample(500, 100));
    samples[0] = sample(1'000'000, 100);  // outside the window
    // Of the 30 samples, those at index 10 to 29 count, so the huge one at index 0 must not show.
    // With the current tick that is 12600 bytes in 2100 ms, or 48000 bit/s.
    const TestBitrateSample later = figures.buildSample(2600, {}, 100, samples);
    EXPECT_DOUBLE_EQ(later.bitrate, (2600.0 + 20 * 500) * 8000 / (21 * 100));
}

TEST(SamplerFigures, PeakIgnoresSlowStartSamplesAndNeverFalls) {
    TaskCounters none;
    SamplerFigures figures(1000, 0, {}, none);  // window of 3
    double peak = 0;
    std::vector<TestBitrateSample> samples{sample(100, 100), sample(100, 100)};
    figures.updatePeak(peak, samples);
    EXPECT_EQ(peak, 0);  // fewer samples than the window

    // The slow start sample fills a place in the window but adds neither bytes nor time: 4000
    // bytes in 200 ms give 160000.
    samples = {sample(999999, 100, true), sample(1000, 100), sample(3000, 100)};
    figures.updatePeak(peak, samples);
    EXPECT_DOUBLE_EQ(peak, 4000 * 8000.0 / 200);

    // This window yields only 80 bit/s, so the earlier peak stands.
    samples = {sample(1, 100), sample(1, 100), sample(1, 100)};
    figures.updatePeak(peak, samples);
    EXPECT_DOUBLE_EQ(peak, 4000 * 8000.0 / 200);

    // With slow start samples alone there is no rate to compare, and the value passed in stays as
    // it was.
    double untouched = 7;
    samples = {sample(5000, 100, true), sample(5000, 100, true), sample(5000, 100, true)};
    figures.updatePeak(untouched, samples);
    EXPECT_EQ(untouched, 7);
}

TEST(SamplerFigures, AverageExcludingSlowStartKeepsItsValueInsideThePeriod) {
    TaskCounters none;
    SamplerFigures figures(5000, 1000, {}, none);
    SamplerAverages averages;
    figures.elapsed = 500;
    figures.inSlowStart = true;
    // The braces hold the running totals of wire and content bytes; the next argument is the bytes
    // of this tick alone.
    figures.updateAverages({4000, 10}, 4000, averages);
    EXPECT_DOUBLE_EQ(averages.averageIncludingSlowStart, 4000 * 8000.0 / 500);
    EXPECT_EQ(averages.averageExcludingSlowStart, 0);
    EXPECT_EQ(averages.regularBytes, 0U);

    figures.elapsed = 1100;
    figures.inSlowStart = false;
    figures.sinceLastSlowStartTick = 200;
    // Only the 2000 bytes of this tick count as regular, over the 200 ms since slow start, giving
    // 80000. The content total is taken over, not added up: 20, not 30.
    figures.updateAverages({6000, 20}, 2000, averages);
    EXPECT_EQ(averages.regularBytes, 2000U);
    EXPECT_DOUBLE_EQ(averages.averageExcludingSlowStart, 2000 * 8000.0 / 200);
    EXPECT_EQ(averages.contentBytes, 20U);
}

TEST(SamplerFigures, SizeProgressOnlyInAFileTestAndCappedAtAHundred) {
    TaskCounters none;
    SamplerFigures duration_test(5000, 0, {}, none);
    EXPECT_EQ(duration_test.buildSample(1, {10, 500}, 100, {}).sizeProgressIncludingSlowStart, 0);

    // Progress follows the content bytes, the second number, against the file size of 1000: 250
    // gives 25 %, and 5000 would be 500 % without the cap.
    SamplerFigures file_test(5000, 0, {true, true, 1000}, none);
    EXPECT_DOUBLE_EQ(file_test.buildSample(1, {10, 250}, 100, {}).sizeProgressIncludingSlowStart,
                     25.0);
    EXPECT_DOUBLE_EQ(file_test.buildSample(1, {10, 5000}, 100, {}).sizeProgressIncludingSlowStart,
                     100.0);
}

// Two tasks on server 7, one on server 9, none on server 11.
class ServerStats : public ::testing::Test {
protected:
    ServerStats() {
        // The map holds pointers to the counters, so a test changes a task's bytes by writing to
        // a, b or c.
        tasks[7] = {&a, &b};
        tasks[9] = {&c};
        for (std::uint32_t id : {7U, 9U, 11U}) {
            zelto::pimpl::TestServerBitrateStats entry;
            entry.server.serverId = id;
            entries.push_back(entry);
        }
    }

    TransferStats a, b, c;
    TaskCounters tasks;
    std::vector<zelto::pimpl::TestServerBitrateStats> entries;
};

// The counters are running totals, and a server's sample is the growth since the last tick: server
// 7 goes from 1500 to 3500, so its second sample is 2000. Server 9 stands still at 200 and still
// gets a sample, of 0 bytes.
TEST_F(ServerStats, EachServerFollowsTheSumOfItsOwnTasks) {
    SamplerFigures figures(5000, 0, {}, tasks);
    figures.elapsed = 100;
    figures.sinceLastSlowStartTick = 100;
    a.wire = 1000;
    b.wire = 500;
    c.wire = 200;
    figures.updateServerStats(100, collectTaskStats(tasks), entries);
    a.wire = 3000;
    // Both times move on by the tick length before the second update, as updateServerStats() is
    // given only the length of the tick.
    figures.elapsed = 200;
    figures.sinceLastSlowStartTick = 200;
    figures.updateServerStats(100, collectTaskStats(tasks), entries);

    EXPECT_EQ(entries[0].bytesTransferred, 3500U);
    ASSERT_EQ(entries[0].samples.size(), 2U);
    EXPECT_EQ(entries[0].samples[1].bytesTransferred, 2000U);
    EXPECT_EQ(entries[1].bytesTransferred, 200U);
    EXPECT_EQ(entries[1].samples[1].bytesTransferred, 0U);
    // A server without tasks keeps zero figures and no samples.
    EXPECT_EQ(entries[2].bytesTransferred, 0U);
    EXPECT_TRUE(entries[2].samples.empty());
    // The entries add up to the phase total.
    EXPECT_EQ(entries[0].bytesTransferred + entries[1].bytesTransferred,
              sum_snapshot(collectTaskStats(tasks)).wire);
}

}  // namespace
