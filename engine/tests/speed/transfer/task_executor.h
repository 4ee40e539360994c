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
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/tests/speed/transfer/transfer_outcome.h"

namespace test_manager::common::executor {

// The outcome of one transfer request.
enum class RequestResult : std::int32_t {
    Done = 0,         // the exchange completed
    Cancelled = 1,    // the task is being terminated
    WriteError = 2,   // sending failed
    ReadError = 3,    // receiving failed
    StreamError = 4,  // any other failure, or an unexpected status
};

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

    // Starts the task's main coroutine (run()). The task runner carries the
    // outcome as its number.
    utils::async::Task<std::int32_t> main_task() {
        co_return static_cast<std::int32_t>(co_await run());
    }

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
    virtual utils::async::Task<TransferOutcome> run() = 0;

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

// Reports a failed request to the delegate; false when it did not fail.
template <typename Delegate>
bool report_failure(RequestResult result, Delegate& delegate) {
    switch (result) {
        case RequestResult::WriteError:
            delegate.on_stream_write_error();
            return true;
        case RequestResult::ReadError:
            delegate.on_stream_read_error();
            return true;
        case RequestResult::StreamError:
            delegate.on_stream_error();
            return true;
        case RequestResult::Done:
        case RequestResult::Cancelled:
            break;
    }
    return false;
}

// The two bodies of a task that makes one request per iteration. `Executor`
// is a TaskExecutor (its delegate and terminated() public) that also has
//   Task<RequestResult> iteration()  one request, failures not yet reported;
//   Task<void> finish_loop()         closes what the requests left open, once
//                                    the duration loop has ended.

// A failed request is retried after this pause.
inline constexpr std::chrono::milliseconds kRetryPause{100};

// Duration mode: requests until terminated; a failure is reported and a
// stream error retried after the pause. Always ends Cancelled.
template <typename Executor>
utils::async::Task<TransferOutcome> taskLoop(Executor& executor) {
    while (!executor.terminated()) {
        const RequestResult result = co_await executor.iteration();
        if (result == RequestResult::Cancelled) {
            break;
        }
        report_failure(result, executor.delegate);
        if (result == RequestResult::StreamError) {
            utils::event_loop::AsyncTimer pause(kRetryPause, &executor);
            if (co_await pause != utils::event_loop::ResumeReason::Ok) {
                break;
            }
        }
    }
    co_await executor.finish_loop();
    co_return TransferOutcome::Cancelled;
}

// File mode: one request; a failure is reported.
template <typename Executor>
utils::async::Task<TransferOutcome> taskOnce(Executor& executor) {
    const RequestResult result = co_await executor.iteration();
    if (result == RequestResult::Cancelled) {
        co_return TransferOutcome::Cancelled;
    }
    co_return report_failure(result, executor.delegate) ? TransferOutcome::Failed
                                                        : TransferOutcome::Done;
}

template <typename Base>
class LoopExecutor final : public Base {
public:
    using Base::Base;

protected:
    utils::async::Task<TransferOutcome> run() override { return taskLoop(*this); }
};

template <typename Base>
class OnceExecutor final : public Base {
public:
    using Base::Base;

protected:
    utils::async::Task<TransferOutcome> run() override { return taskOnce(*this); }
};

}  // namespace test_manager::common::executor
