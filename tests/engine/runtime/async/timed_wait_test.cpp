/*
 * Tests wait_with_timeout and wait_owned_with_timeout, which await something and cancel a given
 * target with a given reason if the limit passes first. The limit does not abandon the work: the
 * cancel reaches the work through the target, the work ends, and its own result is what the caller
 * gets. The tests therefore place the work under the target, drive the loop until a result appears
 * and check both the value and whether the target was cancelled. They cover tasks, a latch, an
 * awaiter, an exception and a task owned by the wait.
 */
#include "engine/runtime/async/timed_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/async_timer.h"
#include "support/test_loop.h"

namespace {

using namespace std::chrono_literals;
using utils::async::Task;
using utils::event_loop::AsyncAwaiter;
using utils::event_loop::AsyncContext;
using utils::event_loop::AsyncLatch;
using utils::event_loop::AsyncScope;
using utils::event_loop::AsyncTimer;
using utils::event_loop::ResumeReason;
using utils::event_loop::wait_owned_with_timeout;
using utils::event_loop::wait_with_timeout;

class TimedWaitTest : public testing::Test {
protected:
    zelto_test::TestLoop loop;
};

// Work under `parent` that takes `delay`: Ok, or the reason of a cancel that
// reaches it first.
Task<ResumeReason> sleep_then(AsyncContext* parent, std::chrono::milliseconds delay) {
    // The timer hangs under parent, so a cancel of parent ends this wait early and its reason
    // becomes the result.
    AsyncTimer timer(delay, parent);
    co_return co_await timer;
}

Task<int> number_after(AsyncContext* parent, std::chrono::milliseconds delay, int value) {
    AsyncTimer timer(delay, parent);
    const ResumeReason reason = co_await timer;
    // Encodes a cancel as the negated reason, which cannot be mistaken for the positive value the
    // tests pass in.
    co_return reason == ResumeReason::Ok ? value : -static_cast<int>(reason);
}

Task<int> throw_after(std::chrono::milliseconds delay) {
    AsyncTimer timer(delay);
    co_await timer;
    throw std::runtime_error("request failed");
}

TEST_F(TimedWaitTest, TaskThatFinishesInTimeReturnsItsResult) {
    struct Case {
        const char* name;
        std::chrono::milliseconds work;
        std::chrono::milliseconds limit;
        int expected;
        bool target_cancelled;
    };
    const Case cases[] = {
        {"in time", 5ms, 2000ms, 42, false},
        {"too late", 2000ms, 10ms, -static_cast<int>(ResumeReason::Timeout), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AsyncScope target;
        // The work starts here, before the limit is set up, and remains owned by the test; the
        // wait below only refers to it.
        Task<int> work = number_after(&target, c.work, 42);
        std::optional<int> result;
        auto wait = [&]() -> Task<void> {
            Task<int> limited = wait_with_timeout(c.limit, work, &target, ResumeReason::Timeout);
            result = co_await limited;
        };
        Task<void> task = wait();
        ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
        // In the late case the 10 ms limit cancels target with Timeout, the 2000 ms timer under it
        // ends with that reason, and number_after returns -Timeout instead of 42.
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(target.interrupt_reason().has_value(), c.target_cancelled);
        // The limit's timer is gone with the wait: nothing fires later.
        loop.run_for(20ms);
        EXPECT_EQ(target.interrupt_reason().has_value(), c.target_cancelled);
    }
}

TEST_F(TimedWaitTest, LatchThatIsItsOwnTargetTimesOut) {
    AsyncLatch<std::string> latch(loop.delegate(), nullptr);
    std::optional<std::expected<std::string, ResumeReason>> result;
    auto wait = [&]() -> Task<void> {
        // The latch is both the thing awaited and the thing to cancel: when the limit cancels it,
        // its own wait ends with Timeout and no other context is involved.
        auto limited = wait_with_timeout(10ms, latch, &latch, ResumeReason::Timeout);
        result = co_await limited;
    };
    Task<void> task = wait();
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::unexpected(ResumeReason::Timeout));
}

TEST_F(TimedWaitTest, ReasonAwaiterCompletedInTime) {
    AsyncContext request;
    AsyncAwaiter<void> done(&request);
    std::optional<ResumeReason> result;
    auto wait = [&]() -> Task<void> {
        auto limited = wait_with_timeout(2000ms, done, &request, ResumeReason::Interrupted);
        result = co_await limited;
    };
    Task<void> task = wait();
    // The loop never runs in this test, so the limit cannot fire. Completing the awaiter must
    // carry the result through the limited wait to the outer coroutine within this call.
    done.complete(ResumeReason::Ok);
    EXPECT_EQ(result, ResumeReason::Ok);
}

TEST_F(TimedWaitTest, ExceptionOfTheAwaitedTaskPropagatesAndStopsTheTimer) {
    AsyncScope target;
    Task<int> work = throw_after(5ms);
    std::optional<std::string> error;
    auto wait = [&]() -> Task<void> {
        try {
            Task<int> limited = wait_with_timeout(30ms, work, &target, ResumeReason::Timeout);
            // The exception passes through two tasks: it is stored in work, rethrown inside the
            // limited wait, and rethrown again here.
            co_await limited;
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    };
    Task<void> task = wait();
    ASSERT_TRUE(loop.run_until([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "request failed");
    // Runs well past the 30 ms limit, so a timer left behind by the exception would have cancelled
    // target.
    loop.run_for(50ms);
    EXPECT_FALSE(target.interrupt_reason()) << "the limit never fired";
}

TEST_F(TimedWaitTest, OwnedTaskUnderALimit) {
    struct Case {
        const char* name;
        std::chrono::milliseconds work;
        ResumeReason expected;
    };
    for (const Case& c : {Case{"in time", 1ms, ResumeReason::Ok},
                          Case{"too late", 5000ms, ResumeReason::Timeout}}) {
        SCOPED_TRACE(c.name);
        // Declared before the coroutine objects because the sleeping task's timer refers to it
        // until the wait is over.
        AsyncContext request;
        std::optional<ResumeReason> result;
        auto wait = [&]() -> Task<void> {
            // The task is a temporary with no other owner, so the wait must keep it alive until it
            // ends. This is the difference from wait_with_timeout, whose callers here keep the
            // awaited object themselves.
            Task<ResumeReason> limited = wait_owned_with_timeout(20ms, sleep_then(&request, c.work),
                                                                 &request, ResumeReason::Timeout);
            result = co_await limited;
        };
        Task<void> task = wait();
        ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.expected);
    }
}

}  // namespace
