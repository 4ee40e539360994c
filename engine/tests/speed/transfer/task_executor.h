// test_manager::common::executor::TaskExecutor: the base of every transfer
// task executor. The task's thread builds it in the task's ExecutorSlot
// (engine/runtime/threads/executor_slot.h), runs its main task on the
// executor's own loop and destroys it again.
//
// The executor is a root context: every wait of the task's coroutines hangs
// below it, so cancelling it ends them all. The engine loop stops a task
// only through terminate():
//   running --terminate() (any thread, under the slot's mutex)--> stopping:
//           the stop flag is raised, then the cancel is posted to the loop
//   stopping: terminated() is true and the executor reports reason 1 as its
//           interrupt, so a wait that starts below it ends at once, and so
//           does a run of socket operations that never waits, at its next
//           operation (such a run would never let the loop run the cancel)
//   stopping --the task's loop runs the cancel--> every wait still pending
//           resumed with 1
//   a second terminate() before the first ran replaces (withdraws) its posting.
// What a task does once stopped (the bounded close of its connections) runs
// under the loop's own context, not below the executor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"

namespace test_manager::common::executor {

// The outcome of one transfer request.
enum class RequestResult : std::int32_t {
    Done = 0,         // the exchange completed
    Cancelled = 1,    // the task is being terminated
    WriteError = 2,   // sending failed
    ReadError = 3,    // receiving failed
    StreamError = 4,  // any other failure, or an unexpected status
};

// The outcome of a task that makes one request (file mode): 0 done, 1
// cancelled, 3 failed, each failure reported to the task's delegate.
template <typename Delegate>
std::int32_t single_request_outcome(RequestResult result, Delegate& delegate) {
    switch (result) {
        case RequestResult::Cancelled:
            return 1;
        case RequestResult::WriteError:
            delegate.on_stream_write_error();
            return 3;
        case RequestResult::ReadError:
            delegate.on_stream_read_error();
            return 3;
        case RequestResult::StreamError:
            delegate.on_stream_error();
            return 3;
        case RequestResult::Done:
            break;
    }
    return 0;
}

template <typename Config, typename Stats, typename Delegate>
class TaskExecutor : public utils::event_loop::AsyncContext {
public:
    // On the task's thread: the executor's loop becomes the thread's current
    // loop until the executor is destroyed.
    TaskExecutor(const Config& config, Stats& stats, Delegate& delegate)
        : AsyncContext(nullptr),
          config(config),
          stats(stats),
          delegate(delegate),
          scope_(loop_.delegate()) {}
    TaskExecutor(const TaskExecutor&) = delete;
    TaskExecutor& operator=(const TaskExecutor&) = delete;
    ~TaskExecutor() override { terminate_task_.reset(); }

    zelto::DefaultEventLoop& loop() { return loop_; }

    // Starts the task's main coroutine (run()).
    utils::async::Task<std::int32_t> main_task() { return run(); }

    // Any thread, under the slot's mutex: raises the stop flag, then posts the
    // cancel with reason 1 for the waits already pending.
    void terminate() {
        stop_.store(true, std::memory_order_release);
        terminate_task_ = zelto::QueuedTask::post(
            loop_.delegate(), [this] { cancel(utils::event_loop::ResumeReason::Interrupted); });
    }

    // Task thread: a cancel also marks the task terminated, so that its loop
    // ends even when the cancel met a wait whose outcome does not show it.
    void cancel(utils::event_loop::ResumeReason reason) override {
        stop_.store(true, std::memory_order_release);
        AsyncContext::cancel(reason);
    }
    bool terminated() const { return stop_.load(std::memory_order_acquire); }

    // Reason 1 once terminate() or a cancel stopped the task.
    std::optional<utils::event_loop::ResumeReason> interrupt_reason() const override {
        if (terminated()) {
            return utils::event_loop::ResumeReason::Interrupted;
        }
        return AsyncContext::interrupt_reason();
    }

protected:
    virtual utils::async::Task<std::int32_t> run() = 0;

    const Config& config;
    Stats& stats;
    Delegate& delegate;

private:
    zelto::DefaultEventLoop loop_;
    utils::event_loop::ScopedEventLoop scope_;
    std::shared_ptr<zelto::QueuedTask> terminate_task_;
    // Written by terminate() on the engine loop's thread, read on the task's.
    std::atomic<bool> stop_{false};
};

}  // namespace test_manager::common::executor
