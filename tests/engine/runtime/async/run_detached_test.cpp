/*
 * Tests run_detached, which takes over a task and cancels a context with Ok when that task yields
 * zero. A waiter suspended under the context makes the effect visible: it is resumed for status 0
 * and stays suspended for a non-zero status or an exception. No loop is needed, because completing
 * the reply runs the whole chain inside the call.
 */
#include "engine/runtime/async/run_detached.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "engine/runtime/async/async_awaiter.h"

namespace {

using utils::async::Task;
using utils::event_loop::AsyncAwaiter;
using utils::event_loop::AsyncContext;
using utils::event_loop::ResumeReason;

Task<void> await_reason(AsyncAwaiter<void>& awaiter, std::optional<ResumeReason>& out) {
    out = co_await awaiter;
}

// Stands for the network-information request: yields its status once the
// test completes `reply`, or throws when the status is negative.
Task<std::int32_t> request(AsyncAwaiter<std::int32_t>& reply) {
    auto status = co_await reply;
    if (*status < 0) {
        throw std::runtime_error("request failed");
    }
    co_return *status;
}

TEST(RunDetachedTest, CancelsTheContextWithOkOnlyWhenTheWaitYieldsZero) {
    struct Case {
        std::int32_t status;
        std::optional<ResumeReason> expected;
    };
    for (const Case& c :
         {Case{0, ResumeReason::Ok}, Case{5, std::nullopt}, Case{-1, std::nullopt}}) {
        SCOPED_TRACE(c.status);
        AsyncContext component;
        AsyncAwaiter<void> pending_wait(&component);
        std::optional<ResumeReason> resumed;
        Task<void> waiter = await_reason(pending_wait, resumed);

        AsyncAwaiter<std::int32_t> reply;
        // Nobody keeps the detached coroutine: it frees itself (LeakSanitizer).
        utils::async::run_detached(request(reply), component);
        // The request is still suspended on reply, so nothing may have touched the context yet.
        EXPECT_FALSE(resumed);
        // Resumes the request, ends it and lets the detached coroutine act on the outcome before
        // returning. For -1 the exception must not escape from this call.
        reply.complete(c.status);
        EXPECT_EQ(resumed, c.expected);

        // For statuses 5 and -1 the waiter is still suspended on pending_wait. Cancelling the
        // context ends that wait while the objects it refers to are still alive.
        if (!resumed) {
            component.cancel(ResumeReason::Interrupted);
        }
    }
}

}  // namespace
