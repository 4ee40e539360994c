// Any wait under a time limit.
//
// wait_with_timeout awaits a task or an awaiter (a latch, an AsyncAwaiter)
// and arms a single-shot timer beside it. When the time runs out first, the
// timer cancels `target` with `reason`; the awaited operation, when it lies
// under `target`, then finishes with that reason, and its finish is what the
// wait returns. The caller picks the target (the awaited latch itself, the
// request's context or an owner above it) and the reason. The timer is
// stopped when the wait ends, also when the awaited task throws (the
// exception then propagates).
//
// Result: Task<T> gives T; an awaiter gives what its await_resume gives
// (ResumeReason for AsyncAwaiter<void> and reason latches,
// std::expected<T, ResumeReason> for value latches).
#pragma once

#include <chrono>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/timer.h"

namespace utils::event_loop {

namespace detail {

template <typename X>
struct AwaitResult {
    using type = std::remove_cvref_t<decltype(std::declval<X&>().await_resume())>;
};

template <typename T>
struct AwaitResult<utils::async::Task<T>> {
    using type = T;
};

}  // namespace detail

template <typename X>
using await_result_t = typename detail::AwaitResult<std::remove_cvref_t<X>>::type;

template <typename X>
utils::async::Task<await_result_t<X>> wait_with_timeout(std::chrono::milliseconds interval,
                                                        X& awaited, AsyncContext* target,
                                                        ResumeReason reason) {
    // The expiry may end this very coroutine (and so destroy the timer)
    // inside the timer's timeout; it touches nothing of its own afterwards.
    std::shared_ptr<zelto::Timer> timer =
        zelto::Timer::singleShot(interval, [target, reason] { target->cancel(reason); });
    if constexpr (std::is_void_v<await_result_t<X>>) {
        co_await awaited;
        timer.reset();
    } else {
        await_result_t<X> result = co_await awaited;
        timer.reset();
        co_return result;
    }
}

// The same on a task handed over: the task lives in this coroutine's frame
// and is released after the inner wait.
utils::async::Task<ResumeReason> wait_owned_with_timeout(std::chrono::milliseconds interval,
                                                         utils::async::Task<ResumeReason> task,
                                                         AsyncContext* target, ResumeReason reason);

}  // namespace utils::event_loop
