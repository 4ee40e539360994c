// The sampling tick: where each tick lies in the phase's time, the moving bit
// rate, the peak window and what one tick writes into a phase and a server.
#include "engine/api/test/speed_tick.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

namespace pimpl = zelto::pimpl;

// Elapsed milliseconds go into a PhaseClock, which returns where the tick lies in the phase;
// record_tick combines that with a running byte total and adds a sample, the averages and the peak
// to a phase or a server. Clock and record both build on earlier ticks, so rows must run in
// ascending time and a test that ticks starts with a fresh clock. The helpers for moving rate,
// peak window and size progress are also checked alone, on lists made by hand.
struct ClockRow {
    std::uint32_t elapsed;
    bool slow_start;
    std::uint32_t interval;
    std::uint32_t slow_start_duration;
    std::uint32_t duration;
    std::uint32_t regular_span;
    double progress_excluding;
    double progress_including;
};

void expect_ticks(pimpl::TickSettings settings, const std::vector<ClockRow>& rows) {
    // One clock serves all rows, because interval and durations are measured from earlier ticks; a
    // new clock for each row would lose them.
    pimpl::PhaseClock clock(settings);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.elapsed);
        const auto time = clock.tick(row.elapsed);
        EXPECT_EQ(time.elapsed, row.elapsed);
        EXPECT_EQ(time.slowStart, row.slow_start);
        EXPECT_EQ(time.interval, row.interval);
        EXPECT_EQ(time.slowStartDuration, row.slow_start_duration);
        EXPECT_EQ(time.duration, row.duration);
        EXPECT_EQ(time.regularSpan, row.regular_span);
        EXPECT_DOUBLE_EQ(time.timeProgressExcludingSlowStart, row.progress_excluding);
        EXPECT_DOUBLE_EQ(time.timeProgressIncludingSlowStart, row.progress_including);
    }
}

// For the tick at 400, slowStartDuration is 300 - 100 = 200, from the first tick to the first
// regular one. The duration is 400 - 300 = 100, and regularSpan is 400 - 200 = 200, from the last
// slow start tick. Progress is then 100 / 800 = 12.5 % without slow start and (200 + 100) / (200 +
// 800) = 30 % with it. At 1400 the same sums give 137.5 and 130 before the cap.
TEST(SpeedTickTest, ClockWithSlowStart) {
    // Slow start 200 ms, duration 800 ms: the tick at 200 still lies in slow
    // start; the regular average counts from it.
    expect_ticks({.slowStartPeriod = 200, .duration = 800},
                 {
                     {100, true, 100, 0, 0, 0, 0, 0},
                     {200, true, 100, 100, 0, 0, 0, 10},
                     {300, false, 100, 200, 0, 100, 0, 20},
                     {400, false, 100, 200, 100, 200, 12.5, 30},
                     {1400, false, 1000, 200, 1100, 1200, 100, 100},  // both capped at 100
                 });
}

// The uneven last step shows that real time counts and not the number of ticks: 350 - 200 gives
// interval 150, and 250 of 5000 ms is 5 %. Without slow start both progress values agree.
TEST(SpeedTickTest, ClockWithoutSlowStart) {
    // The first tick is already regular: slowStartDuration stays 0, duration
    // is 0 at the first sample, the regular average counts from the start.
    expect_ticks({.slowStartPeriod = 0, .duration = 5000}, {
                                                               {100, false, 100, 0, 0, 100, 0, 0},
                                                               {200, false, 100, 0, 100, 200, 2, 2},
                                                               {350, false, 150, 0, 250, 350, 5, 5},
                                                           });
}

// Sets just the fields that the rate helpers are tested on. Rates are bytes * 8000 / milliseconds,
// in bits per second: 1000 bytes in 100 ms make 80000.
pimpl::TestBitrateSample sample(std::uint64_t bytes, std::uint32_t duration,
                                bool slow_start = false) {
    pimpl::TestBitrateSample s;
    s.bytesTransferred = bytes;
    s.duration = duration;
    s.slowStartPeriod = slow_start;
    return s;
}

TEST(SpeedTickTest, MovingBitrateSpansAtMostTwentyEarlierSamples) {
    std::vector<pimpl::TestBitrateSample> list;
    for (std::uint64_t i = 1; i <= 30; ++i) {
        // Each sample's byte count is its position, so the sum reveals which ones were counted: 11
        // to 30 add up to 410, and the new 31 makes 441.
        list.push_back(sample(i, 100));
    }
    // The 31st sample covers samples 11 to 31: 441 bytes in 2100 ms.
    EXPECT_DOUBLE_EQ(pimpl::moving_bitrate(list, 31, 100), 441.0 * 8000 / 2100);

    list.resize(2);  // fewer than 20: all of them
    // The newest sample is passed as bytes and interval and is not in the list yet: 1 + 2 from the
    // list plus 3 is 6 bytes in 300 ms.
    EXPECT_DOUBLE_EQ(pimpl::moving_bitrate(list, 3, 100), 6.0 * 8000 / 300);
    EXPECT_DOUBLE_EQ(pimpl::moving_bitrate({}, 1000, 100), 80000);
    EXPECT_EQ(pimpl::moving_bitrate({}, 1000, 0), 0) << "an empty interval divides by nothing";
}

// The expected windows fit three samples per 1000 ms with a minimum of one: 3400 ms gives 10.2 and
// so 10, while 0 ms still gives 1.
TEST(SpeedTickTest, PeakWindowFollowsTheConfiguredDuration) {
    const std::pair<std::uint32_t, std::size_t> cases[] = {
        {5000, 15}, {1000, 3}, {10000, 30}, {3400, 10}, {333, 1}, {0, 1},
    };
    for (const auto& [duration, window] : cases) {
        EXPECT_EQ(pimpl::peak_window(duration), window) << duration;
    }
}

TEST(SpeedTickTest, WindowBitrateCountsOnlyRegularSamples) {
    const std::vector<pimpl::TestBitrateSample> list = {
        sample(9000, 100, true), sample(1000, 100, true), sample(3000, 100), sample(5000, 200)};
    EXPECT_EQ(pimpl::window_bitrate(list, 5), std::nullopt) << "fewer samples than the window";
    EXPECT_EQ(pimpl::window_bitrate({list[0], list[1]}, 2), std::nullopt) << "only slow start";
    // Slow start samples take up places in the window but add neither bytes nor time. The last
    // three entries hold one of them, leaving 3000 + 5000 bytes in 100 + 200 ms.
    EXPECT_DOUBLE_EQ(*pimpl::window_bitrate(list, 3), 8000.0 * 8000 / 300);
    EXPECT_DOUBLE_EQ(*pimpl::window_bitrate(list, 1), 5000.0 * 8000 / 200);
}

TEST(SpeedTickTest, SizeProgress) {
    EXPECT_EQ(pimpl::size_progress(5, 0), 0) << "duration mode";
    EXPECT_EQ(pimpl::size_progress(5, 10), 50);
    // 20 of 10 would be 200 %, so the result is capped.
    EXPECT_EQ(pimpl::size_progress(20, 10), 100);
}

// The counter total runs on from tick to tick, and tick_bytes is what one tick adds to it. With so
// few ticks the moving bit rate still covers them all and equals the average including slow start.
struct TickRow {
    std::uint32_t elapsed;
    std::uint64_t counter_total;
    std::uint64_t tick_bytes;
    double including;
    double excluding;
    double bitrate;
    double peak;
};

// Slow start 200 ms, duration 800 ms: a peak window of 2 samples.
const std::vector<TickRow> kTicks = {
    {100, 1000, 1000, 80000, 0, 80000, 0},    // one sample: no window yet
    {200, 3000, 2000, 120000, 0, 120000, 0},  // window of slow start only
    {300, 6000, 3000, 160000, 240000, 160000, 240000},
    {400, 10000, 4000, 200000, 280000, 200000, 280000},
    {500, 10000, 0, 160000, 7000.0 * 8000 / 300, 160000, 280000},  // peak stays
    {600, 9000, 0, 10000.0 * 8000 / 600, 7000.0 * 8000 / 400, 10000.0 * 8000 / 600,
     280000},  // counter fell back
};

// At 400 the regular average is (10000 - 3000) * 8000 / 200 = 280000, as 3000 bytes had arrived by
// the last slow start tick. The last two samples give the same peak. At 500 they give only 4000 *
// 8000 / 200 = 160000, so the peak holds.
TEST(SpeedTickTest, ATickWritesThePhase) {
    pimpl::PhaseClock clock({.slowStartPeriod = 200, .duration = 800});
    const std::size_t window = pimpl::peak_window(800);
    ASSERT_EQ(window, 2u);
    pimpl::TestSpeedDownload phase;
    for (const auto& row : kTicks) {
        SCOPED_TRACE(row.elapsed);
        const auto time = clock.tick(row.elapsed);
        // The 0 is the size progress, as in a phase without a size target. The return value is the
        // tick's own bytes: at 600 the counter drops from 10000 to 9000, which counts as 0 and not
        // as a negative or wrapped amount.
        EXPECT_EQ(pimpl::record_tick(phase, time, row.counter_total, 0, window), row.tick_bytes);
        EXPECT_DOUBLE_EQ(phase.averageIncludingSlowStart, row.including);
        EXPECT_DOUBLE_EQ(phase.averageExcludingSlowStart, row.excluding);
        EXPECT_DOUBLE_EQ(phase.samples.back().bitrate, row.bitrate);
        EXPECT_DOUBLE_EQ(phase.peak, row.peak);
        EXPECT_EQ(phase.samples.back().bytesTransferred, row.tick_bytes);
        EXPECT_EQ(phase.samples.back().duration, time.interval);
        EXPECT_EQ(phase.samples.back().slowStartPeriod, time.slowStart);
        EXPECT_EQ(phase.slowStartDuration, time.slowStartDuration);
        EXPECT_EQ(phase.duration, time.duration);
    }
    EXPECT_EQ(phase.samples.size(), kTicks.size());
    // The highest counter value reached, not the 9000 of the last tick.
    EXPECT_EQ(phase.bytesTransferred, 10000u);
    EXPECT_EQ(phase.samples[3].timeProgressExcludingSlowStart, 12.5);
    EXPECT_EQ(phase.samples[3].timeProgressIncludingSlowStart, 30);
}

TEST(SpeedTickTest, EachServerKeepsItsOwnShare) {
    pimpl::PhaseClock clock({.slowStartPeriod = 0, .duration = 1000});
    const std::size_t window = pimpl::peak_window(1000);
    pimpl::TestSpeedUpload phase;
    // The entries must exist before the loop, which writes to them by index.
    phase.serversStats.resize(2);
    const std::uint64_t first[] = {1000, 2000, 3000};
    // Running totals, not amounts per tick: the repeated 500 is a tick in which the second server
    // received nothing.
    const std::uint64_t second[] = {500, 500, 4500};
    for (std::size_t i = 0; i < 3; ++i) {
        // The clock moves once per round and its result goes to the phase and both servers, so
        // their samples share the same interval.
        const auto time = clock.tick(static_cast<std::uint32_t>(100 * (i + 1)));
        pimpl::record_tick(phase, time, first[i] + second[i], 25.0 * i, window);
        pimpl::record_tick(phase.serversStats[0], time, first[i], 25.0 * i, window);
        pimpl::record_tick(phase.serversStats[1], time, second[i], 25.0 * i, window);
    }
    const auto& a = phase.serversStats[0];
    const auto& b = phase.serversStats[1];
    EXPECT_EQ(a.bytesTransferred, 3000u);
    EXPECT_EQ(b.bytesTransferred, 4500u);
    EXPECT_EQ(phase.bytesTransferred, 7500u);
    ASSERT_EQ(b.samples.size(), 3u);
    EXPECT_EQ(b.samples[1].bytesTransferred, 0u);
    EXPECT_DOUBLE_EQ(b.samples[2].bitrate, 4500.0 * 8000 / 300);
    // A duration of 1000 ms gives a window of 3, which is full only at the third tick. The second
    // server's peak is therefore 4500 bytes in 300 ms, 120000, although its last tick alone would
    // reach 4000 * 8000 / 100 = 320000.
    EXPECT_DOUBLE_EQ(a.peak, 3000.0 * 8000 / 300);
    EXPECT_DOUBLE_EQ(b.peak, 4500.0 * 8000 / 300);
    EXPECT_DOUBLE_EQ(b.averageExcludingSlowStart, 4500.0 * 8000 / 300);
    // The size progress passed in the third round, 25.0 * 2, is stored as given.
    EXPECT_EQ(b.samples[2].sizeProgressIncludingSlowStart, 50);
}

}  // namespace
