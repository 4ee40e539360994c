/*
 * Tests the one-shot AsyncTimer, the repeating AsyncRepeatTimer and the pure function that
 * computes the repeat delay. The timer tests start a coroutine that suspends on the timer and then
 * drive the loop until the expected reason arrives, or past the interval to show that nothing
 * does. Cancelling the owning AsyncScope ends the wait with the scope's reason. The delay rule is
 * checked from a table and needs no loop.
 */
#include "engine/runtime/async/async_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "engine/runtime/async/task.h"
#include "support/test_loop.h"

namespace {

using namespace std::chrono_literals;
using utils::async::Task;
using utils::event_loop::AsyncRepeatTimer;
using utils::event_loop::AsyncScope;
using utils::event_loop::AsyncTimer;
using utils::event_loop::repeat_timer_delay;
using utils::event_loop::ResumeReason;

class AsyncTimerTest : public testing::Test {
protected:
    zelto_test::TestLoop loop;
};

Task<void> wait_once(AsyncTimer& timer, std::optional<ResumeReason>& out) {
    out = co_await timer;
}

TEST_F(AsyncTimerTest, WaitEndsWithOkOnceTheTimeRanOut) {
    AsyncTimer timer(30ms);
    std::optional<ResumeReason> seen;
    Task<void> task = wait_once(timer, seen);
    EXPECT_TRUE(timer.armed());
    EXPECT_FALSE(seen) << "only the loop ends the wait";
    ASSERT_TRUE(loop.run_until([&] { return seen.has_value(); }));
    EXPECT_EQ(seen, ResumeReason::Ok);
    EXPECT_FALSE(timer.armed()) << "the expired timer is released";
}

TEST_F(AsyncTimerTest, CancelledTimerReportsTheReasonAndNeverFires) {
    AsyncScope owner;
    AsyncTimer timer(20ms, &owner);
    std::optional<ResumeReason> seen;
    Task<void> task = wait_once(timer, seen);
    owner.cancel(ResumeReason::Interrupted);
    EXPECT_EQ(seen, ResumeReason::Interrupted);
    EXPECT_FALSE(timer.armed());

    // Past the interval nothing more arrives.
    seen.reset();
    // Runs for three times the 20 ms interval, so a timer that had survived the cancel would have
    // fired by now.
    loop.run_for(60ms);
    EXPECT_FALSE(seen);
    EXPECT_FALSE(timer.has_result());
}

TEST_F(AsyncTimerTest, WaitUnderAnInterruptedParentArmsNothing) {
    AsyncScope owner;
    // The scope is cancelled before the timer is even built. It remembers the reason, so the later
    // co_await returns Timeout at once and no tick is counted.
    owner.cancel(ResumeReason::Timeout);
    AsyncRepeatTimer timer(10ms, &owner);
    std::optional<ResumeReason> seen;
    auto wait = [&]() -> Task<void> { seen = co_await timer; };
    Task<void> task = wait();
    EXPECT_TRUE(task.done());
    EXPECT_EQ(seen, ResumeReason::Timeout);
    EXPECT_FALSE(timer.armed());
    EXPECT_EQ(timer.ticks(), 0);
}

TEST_F(AsyncTimerTest, RepeatTimerCountsItsTicks) {
    AsyncRepeatTimer timer(5ms);
    std::vector<ResumeReason> seen;
    auto sample = [&]() -> Task<void> {
        for (int i = 0; i < 5; ++i) {
            // The same timer is awaited again after every tick, so one object serves all five
            // waits.
            seen.push_back(co_await timer);
        }
    };
    Task<void> task = sample();
    ASSERT_TRUE(loop.run_until([&] { return task.done(); }));
    EXPECT_EQ(seen, std::vector<ResumeReason>(5, ResumeReason::Ok));
    EXPECT_EQ(timer.ticks(), 5);
}

TEST(RepeatTimerDelayTest, CatchUpRule) {
    struct Case {
        // The expected delay is the interval minus the lag, where the lag is elapsed - ticks *
        // interval and counts for at most interval / 2. With 100, 2, 250 the lag is 50 and the
        // delay 50; with 600 the lag is 400, capped to 50, so again 50. With 180 the lag is -20,
        // giving 120. For 101, 1, 200 the lag of 99 is capped to 50, giving 51. With zero ticks
        // the delay is the plain interval.
        std::int64_t interval, ticks, elapsed, delay;
        const char* what;
    };
    const Case cases[] = {
        {100, 0, 0, 100, "first wait: the interval"},
        {100, 0, 500, 100, "first wait ignores the clock"},
        {100, 2, 200, 100, "on schedule"},
        {100, 2, 250, 50, "50 ms behind: shortened by the lag"},
        {100, 2, 600, 50, "400 ms behind: shortened by half an interval at most"},
        {100, 2, 180, 120, "20 ms ahead: lengthened by the advance"},
        {101, 1, 200, 51, "half an interval rounds toward zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(repeat_timer_delay(std::chrono::milliseconds(c.interval), c.ticks,
                                     std::chrono::milliseconds(c.elapsed)),
                  std::chrono::milliseconds(c.delay));
    }
}

}  // namespace
