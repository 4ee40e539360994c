// utils::event_loop::ExecutorSlot<Executor>: the executor slot of a transfer
// task and the task mutex that guards it, the only lock that the task's thread
// and the engine loop share.
//
// An executor exists only while the task's thread runs it; it owns a
// zelto::DefaultEventLoop that is the thread's current loop meanwhile.
//   empty   --task thread: emplace(), under the mutex--> engaged
//   engaged --task thread: reset(), under the mutex--> empty
// The engine loop stops the task with request_stop(), under the same mutex:
//   - engaged: the executor's terminate() runs at once; it posts a cancel
//     onto the executor's own loop;
//   - empty: the request is remembered, and an executor constructed later
//     terminates right after its construction (still under the mutex), so a
//     stop made before the thread got that far still reaches the task and its
//     join does not hang. A request after reset() changes nothing.
// The thread never holds the mutex while its loop runs.
//
// Executor requirements: `zelto::DefaultEventLoop& loop()`,
// `utils::async::Task<std::int32_t> main_task()` (starts the main task) and
// `void terminate()` (called with the mutex held, on the engine loop's thread
// or, for a stop made early, on the task's thread; it must only post).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/runtime/async/run_until_done.h"

namespace utils::event_loop {

template <typename Executor>
class ExecutorSlot {
public:
    ExecutorSlot() = default;
    ExecutorSlot(const ExecutorSlot&) = delete;
    ExecutorSlot& operator=(const ExecutorSlot&) = delete;

    // Task thread: builds the executor in place.
    template <typename... Args>
    Executor& emplace(Args&&... args) {
        std::lock_guard lock(mutex_);
        Executor& executor = executor_.emplace(std::forward<Args>(args)...);
        if (stop_requested_) {
            executor.terminate();
        }
        return executor;
    }

    // Task thread: destroys the executor (which pops and destroys its loop).
    void reset() {
        std::lock_guard lock(mutex_);
        executor_.reset();
    }

    // Engine loop: stops the task now or as soon as its executor exists.
    void request_stop() {
        std::lock_guard lock(mutex_);
        stop_requested_ = true;
        if (executor_) {
            executor_->terminate();
        }
    }

    bool engaged() const {
        std::lock_guard lock(mutex_);
        return executor_.has_value();
    }

    // Calls fn(Executor*) under the mutex; null when the slot is empty.
    template <typename Fn>
    decltype(auto) with_executor(Fn&& fn) {
        std::lock_guard lock(mutex_);
        return std::forward<Fn>(fn)(executor_ ? &*executor_ : nullptr);
    }

private:
    mutable std::mutex mutex_;
    std::optional<Executor> executor_;
    bool stop_requested_ = false;
};

// The body of a transfer task's thread: constructs the executor in the slot,
// runs its main task on its own loop until the task has ended and stopped the
// loop, then destroys the executor. Returns the main task's result (4 when
// its loop stopped before the task produced one, 3 after an exception).
template <typename Executor, typename... Args>
std::int32_t run_executor(ExecutorSlot<Executor>& slot, Args&&... args) {
    Executor& executor = slot.emplace(std::forward<Args>(args)...);
    struct ResetOnExit {
        ExecutorSlot<Executor>& slot;
        ~ResetOnExit() { slot.reset(); }
    } reset_on_exit{slot};
    return test_manager::common::run_task_on_loop(executor.loop(), executor.main_task());
}

}  // namespace utils::event_loop
