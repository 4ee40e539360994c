// Single-shot and periodic timers on the default loop: firing, restarting,
// stopping from inside the timeout, and failures inside timeouts.
#include "engine/runtime/event_loop/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "loop_test_support.h"

namespace {

using namespace event_loop_test;
using zelto::Timer;

// Tests timers on a loop that the test thread drives itself. Most tests arm a timer, turn the loop
// with run_until() until a counter reaches the expected value, then keep it turning with run_for()
// so that a surplus timeout would show in the count. Callbacks run inside those two calls or
// runOnce(), on the same thread, so the counters need no locking. GoogleTest builds a new fixture
// for each test, so fired starts at 0 every time. The last test uses no fixture, because it needs
// a thread without a current loop.
class TimerTest : public ::testing::Test {
protected:
    LoopOnThisThread on;
    int fired = 0;
};

TEST_F(TimerTest, SingleShotFiresOnceAndIsStoppedWhenItsTimeoutRuns) {
    // Starts as true so that the check below passes only if the callback ran and stored false.
    bool runningInTimeout = true;
    CallbackTimer timer(2ms, true, [&](CallbackTimer& self) {
        ++fired;
        runningInTimeout = self.isRunning();
    });
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    ASSERT_TRUE(run_until(on.loop, [&] { return fired == 1; }));
    EXPECT_FALSE(runningInTimeout);
    run_for(on.loop, 30ms);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(TimerTest, PeriodicKeepsFiringUntilStoppedInsideItsTimeout) {
    CallbackTimer timer(1ms, false, [&](CallbackTimer& self) {
        if (++fired == 3) {
            self.stop();
        }
    });
    timer.start();
    ASSERT_TRUE(run_until(on.loop, [&] { return fired == 3; }));
    run_for(on.loop, 30ms);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(TimerTest, SingleShotRestartedInsideItsTimeoutFiresAgain) {
    // start() without an argument reuses the 1ms interval; two restarts, at counts 1 and 2, give
    // three timeouts in all.
    CallbackTimer timer(1ms, true, [&](CallbackTimer& self) {
        if (++fired < 3) {
            self.start();
        }
    });
    timer.start();
    ASSERT_TRUE(run_until(on.loop, [&] { return fired == 3; }));
    run_for(on.loop, 30ms);
    EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, RestartReplacesTheEarlierArmingAndInterval) {
    CallbackTimer timer(1h, true, [&](CallbackTimer&) { ++fired; });
    timer.start();
    timer.start(1ms);  // the hour-long arming is cancelled, not left behind
    EXPECT_EQ(timer.interval(), 1ms);
    ASSERT_TRUE(run_until(on.loop, [&] { return fired == 1; }));

    timer.start(1ms);
    timer.start();  // twice in a row: one arming only
    ASSERT_TRUE(run_until(on.loop, [&] { return fired == 2; }));
    // A second arming left over from the double start would raise fired to 3 during this wait.
    run_for(on.loop, 30ms);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, ZeroIntervalFiresInTheNextIterationAndDoesNotRepeat) {
    struct Case {
        bool singleShot;
        bool runningAfter;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        int count = 0;
        CallbackTimer timer(0ms, c.singleShot, [&](CallbackTimer&) { ++count; });
        timer.start();
        // A single turn of the loop has to deliver the timeout, so no run_until() is used here.
        on.loop.runOnce();
        EXPECT_EQ(count, 1);
        run_for(on.loop, 20ms);
        // libuv takes a repeat of 0 as no repetition; a periodic timer still
        // counts as running until stopped.
        EXPECT_EQ(count, 1) << "single shot " << c.singleShot;
        EXPECT_EQ(timer.isRunning(), c.runningAfter) << "single shot " << c.singleShot;
    }
}

TEST_F(TimerTest, StopOnAStoppedTimerDoesNothing) {
    CallbackTimer timer(1ms, false, [&](CallbackTimer&) { ++fired; });
    timer.stop();
    timer.start();
    timer.stop();
    timer.stop();
    run_for(on.loop, 20ms);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, FunctionTimerFiresWhileKeptAndNeverOnceDropped) {
    auto kept = Timer::singleShot(1ms, [&] { ++fired; });
    // Adds 100 instead of 1, so a timeout of the dropped timer cannot pass for one of the kept
    // timer.
    auto dropped = Timer::singleShot(1ms, [&] { fired += 100; });
    dropped.reset();
    ASSERT_TRUE(run_until(on.loop, [&] { return fired == 1; }));
    run_for(on.loop, 20ms);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ExceptionsEscapingTimeoutsAreReportedAndTheLoopGoesOn) {
    struct Case {
        std::function<void()> fn;
        std::string line;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("late"); }, "Timer::timeout: late\n"},
        {std::function<void()>{}, "Timer::timeout: bad_function_call\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        auto failing = Timer::singleShot(1ms, c.fn);
        // Due after the failing timer, so its timeout shows that the loop outlived the exception.
        auto after = Timer::singleShot(5ms, [&] { ++fired; });
        // fired carries over from one case to the next: before is 0 in the first and 1 in the
        // second.
        const int before = fired;
        ASSERT_TRUE(run_until(on.loop, [&] { return fired == before + 1; }));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        EXPECT_FALSE(failing->isRunning());  // a single shot was stopped before its timeout
    }
}

TEST(TimerWithoutLoop, StartKeepsTheIntervalAndStaysStopped) {
    ASSERT_EQ(utils::event_loop::find_event_loop(), nullptr);
    CallbackTimer timer(5ms, false, [](CallbackTimer&) {});
    // The new interval is stored even though the timer cannot be armed.
    timer.start(7ms);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.interval(), 7ms);
    EXPECT_FALSE(Timer::singleShot(1ms, [] {})->isRunning());
}

}  // namespace
