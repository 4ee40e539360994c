// utils::event_loop::AsyncLatch<T>: a one-shot result that may be delivered
// from any thread; the waiting coroutine always resumes on the thread that
// built the latch, through that thread's loop.
//
// Hand-off: armed --first resume(), any thread--> fired (for good).
//   - The armed flag is the only field another thread touches: the first
//     resume wins a sequentially consistent exchange; later ones do nothing.
//   - The winner, on the owner thread, completes the latch at once (the
//     waiter runs inside resume()).
//   - The winner, on another thread, wraps the result in a zelto::QueuedTask,
//     keeps it as the pending hand-off and posts it to the owner loop; the
//     owner loop then completes the latch. Nothing else of the latch is
//     touched off the owner thread.
// The latch must outlive a posted hand-off: destroying it releases the
// hand-off, and a hand-off that has not run yet is withdrawn with its result.
//
// Cancelling a latch (directly or through an ancestor) resumes its waiter
// with the reason but leaves it armed: a later resume still stores its
// result, for the next await.
#pragma once

#include <unistd.h>

#include <atomic>
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/runtime/event_loop/queued_task.h"

namespace utils::event_loop {

template <typename T>
class AsyncLatch : public AsyncAwaiter<T> {
public:
    // Built on the thread whose loop (`owner_loop`) runs the waiter.
    AsyncLatch(zelto::EventLoopDelegate& owner_loop, AsyncContext* parent)
        : AsyncAwaiter<T>(parent), owner_thread_(::gettid()), owner_loop_(&owner_loop) {}

    // Delivers a value once, from any thread.
    template <typename U>
    requires(!std::is_void_v<T> && !std::is_same_v<T, ResumeReason> &&
             !std::is_same_v<std::remove_cvref_t<U>, ResumeReason> &&
             std::is_constructible_v<T, U&&>) void resume(U&& value) {
        deliver(T(std::forward<U>(value)),
                [](AsyncLatch& latch, T& result) { latch.complete(std::move(result)); });
    }

    // Delivers a reason once, from any thread: the waiter resumes with it as
    // if the latch had been cancelled.
    void resume(ResumeReason reason) {
        deliver(reason, [](AsyncLatch& latch, ResumeReason& result) { latch.cancel(result); });
    }

    bool armed() const { return armed_.load(); }
    pid_t owner_thread() const { return owner_thread_; }
    zelto::EventLoopDelegate& owner_loop() const { return *owner_loop_; }

private:
    template <typename R, typename Complete>
    void deliver(R result, Complete complete) {
        if (!armed_.exchange(false, std::memory_order_seq_cst)) {
            return;
        }
        if (::gettid() == owner_thread_) {
            complete(*this, result);
            return;
        }
        // std::function needs a copyable callable: a move-only result travels
        // in a shared box.
        std::shared_ptr<zelto::QueuedTask> handoff;
        if constexpr (std::copy_constructible<R>) {
            handoff =
                zelto::QueuedTask::init([this, complete, result = std::move(result)]() mutable {
                    complete(*this, result);
                });
        } else {
            handoff = zelto::QueuedTask::init(
                [this, complete, box = std::make_shared<R>(std::move(result))] {
                    complete(*this, *box);
                });
        }
        zelto::EventLoopDelegate& loop = *owner_loop_;
        pending_handoff_ = handoff;
        // The local share keeps the task alive through post(): once posted it
        // may run, resume the waiter and destroy this latch at any moment.
        handoff->post(loop);
    }

    std::atomic<bool> armed_{true};
    const pid_t owner_thread_;
    zelto::EventLoopDelegate* const owner_loop_;
    std::shared_ptr<zelto::QueuedTask> pending_handoff_;
};

}  // namespace utils::event_loop
