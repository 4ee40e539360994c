/*
 * Checks an executor that lives in a slot on a worker thread while another thread may ask it to
 * stop. The worker calls run_executor, which builds the executor in the slot, runs its main task
 * and leaves the slot empty again; the stop comes before, during or after that. The task's result
 * tells the outcomes apart: 0 when the timer ran out, 1 when it was cancelled. The test's own
 * thread drives the engine loop until the worker has been joined.
 */
#include "engine/runtime/threads/executor_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/threads/worker_thread.h"
// Shared with the async tests (tests/ is on the include path).
#include "support/test_loop.h"

namespace {

using namespace std::chrono_literals;
using utils::async::Task;
using utils::event_loop::AsyncContext;
using utils::event_loop::AsyncTimer;
using utils::event_loop::ExecutorSlot;
using utils::event_loop::joinWorkerThread;
using utils::event_loop::ResumeReason;
using utils::event_loop::WorkerThread;

// A transfer task's executor in miniature: its own loop, current on its thread
// while it exists, and a main task that works for `work` unless its context is
// cancelled first.
class TestExecutor : public AsyncContext {
public:
    explicit TestExecutor(std::chrono::milliseconds work) : work_(work) {
        // The loop becomes current for the constructing thread, so the executor has to be built
        // and destroyed on the thread that runs it.
        utils::event_loop::push_event_loop(utils::event_loop::loop_stack(), &loop_.delegate());
    }
    ~TestExecutor() override {
        // The posted cancel captures this and targets loop_, so it is released first. The loop is
        // then taken off the stack while it still exists, since members are destroyed after this
        // body.
        terminate_.reset();
        utils::event_loop::pop_event_loop(utils::event_loop::loop_stack());
    }

    zelto::DefaultEventLoop& loop() { return loop_; }
    Task<std::int32_t> main_task() { return transfer(); }
    // Called under the task mutex: posts the cancel onto the executor's loop.
    void terminate() {
        // Only posts the cancel, because the caller may be on another thread and the context
        // belongs to the executor's loop. The handle is kept in terminate_ until the destructor
        // releases it.
        terminate_ = zelto::QueuedTask::post(loop_.delegate(),
                                             [this] { cancel(ResumeReason::Interrupted); });
    }

private:
    Task<std::int32_t> transfer() {
        AsyncTimer work(work_, this);
        // Resumes either when the time is up or when the context is cancelled; the reason becomes
        // the result.
        const ResumeReason reason = co_await work;
        co_return static_cast<std::int32_t>(reason);
    }

    std::chrono::milliseconds work_;
    zelto::DefaultEventLoop loop_;
    std::shared_ptr<zelto::QueuedTask> terminate_;
};

enum class StopAt { Never, BeforeTheExecutorExists, WhileItRuns };

TEST(ExecutorSlotTest, TransferTaskEndsOnItsOwnOrByAStopFromTheEngineLoop) {
    struct Case {
        const char* name;
        StopAt stop;
        std::chrono::milliseconds work;
        std::int32_t result;
    };
    // The 60s rows are meant to end through the stop, while 5ms is short enough to run out by
    // itself.
    const Case cases[] = {
        {"finishes its work", StopAt::Never, 5ms, 0},
        {"stopped before its executor exists", StopAt::BeforeTheExecutorExists, 60s, 1},
        {"stopped while it runs", StopAt::WhileItRuns, 60s, 1},
    };
    zelto_test::TestLoop engine_loop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExecutorSlot<TestExecutor> slot;
        // Holds the worker back until the test has had its chance to stop an empty slot, which
        // makes the order certain.
        std::promise<void> go;
        // -1 matches neither outcome, so a worker that stored nothing would be noticed.
        std::atomic<std::int32_t> result{-1};
        auto worker = WorkerThread<void>::start(
            engine_loop.delegate(),
            [&slot, &result, work = c.work, ready = go.get_future()]() mutable {
                ready.wait();
                result = utils::event_loop::run_executor(slot, work);
            },
            AsyncContext::current());

        if (c.stop == StopAt::BeforeTheExecutorExists) {
            // The slot has no executor to cancel yet, so it must remember the request: the
            // executor built later still ends with 1.
            slot.request_stop();
        }
        go.set_value();
        if (c.stop == StopAt::WhileItRuns) {
            // Without this wait the request could arrive before the executor exists and repeat the
            // previous case.
            ASSERT_TRUE(engine_loop.run_until([&] { return slot.engaged(); }));
            slot.request_stop();
        }

        std::optional<ResumeReason> joined;
        // The lambda has a name because its captures live in the lambda object, which the
        // coroutine still uses after it suspends.
        auto join = [&]() -> Task<void> {
            Task<ResumeReason> task = joinWorkerThread(worker);
            joined = co_await task;
        };
        Task<void> joining = join();
        ASSERT_TRUE(engine_loop.run_until([&] { return joined.has_value(); }))
            << "the join must not hang";
        // The join reports Ok even when the work was interrupted; that outcome is found only in
        // the result.
        EXPECT_EQ(joined, ResumeReason::Ok);
        EXPECT_EQ(result.load(), c.result);
        EXPECT_FALSE(slot.engaged());

        // A stop after the executor is gone changes nothing.
        slot.request_stop();
        EXPECT_FALSE(slot.engaged());
    }
}

TEST(ExecutorSlotTest, ExecutorIsReachableOnlyWhileEngaged) {
    ExecutorSlot<TestExecutor> slot;
    EXPECT_EQ(slot.with_executor([](TestExecutor* e) { return e; }), nullptr);
    // A fresh thread starts with no current loop, so the executor's loop is the only one that can
    // be found, and none is left after the reset.
    std::thread([&slot] {
        TestExecutor& executor = slot.emplace(1ms);
        EXPECT_EQ(slot.with_executor([](TestExecutor* e) { return e; }), &executor);
        EXPECT_EQ(utils::event_loop::find_event_loop(), &executor.loop().delegate());
        slot.reset();
        EXPECT_EQ(utils::event_loop::find_event_loop(), nullptr) << "its loop left with it";
    }).join();
    EXPECT_FALSE(slot.engaged());
}

}  // namespace
