/*
 * Runs real worker threads against a test loop and checks when a join completes, on which thread
 * and with which reason. A worker's report travels through loop.delegate() and reaches its latch
 * while the loop runs, so tests that expect a report drive the loop with run_until. Most of them
 * share one path: join_into awaits the join and copies the result into a JoinOutcome, which is
 * read once the task is done. The rest of the file cancels the owner, throws from the entry or
 * makes thread creation fail, and checks that no thread is left running.
 */
#include "engine/runtime/threads/worker_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <spdlog/sinks/ostream_sink.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <expected>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/runtime/async/task.h"
#include "engine/runtime/async/task_executor_log.h"
// Shared with the async tests (tests/ is on the include path).
#include "support/test_loop.h"

namespace {

using namespace std::chrono_literals;
using utils::async::Task;
using utils::event_loop::AsyncContext;
using utils::event_loop::AsyncScope;
using utils::event_loop::joinWorkerThread;
using utils::event_loop::ResumeReason;
using utils::event_loop::WorkerThread;

using Worker = WorkerThread<void>;

// An owner of a worker with its own children: its cancel requests a stop of
// the work, then runs the default cancel.
class StoppingOwner : public AsyncContext {
public:
    // The stop must be requested before the base cancel. That call resumes a waiting join, which
    // then blocks until the thread has ended; in the other order the worker would still be waiting
    // for its stop and cancel could not return.
    void cancel(ResumeReason reason) override {
        stop.request_stop();
        AsyncContext::cancel(reason);
    }
    std::stop_source stop;
};

// Makes every thread started meanwhile fail with EAGAIN: the default stack
// size becomes larger than any address space.
class ThreadStartFailure {
public:
    // The defaults are saved first because the destructor restores them. The huge attribute object
    // merely carries the size: pthread_setattr_default_np copies its values, so it can be
    // destroyed straight away.
    ThreadStartFailure() {
        pthread_getattr_default_np(&saved_);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    // The default attributes belong to the whole process. If they were not put back, later tests
    // could not start their threads.
    ~ThreadStartFailure() {
        pthread_setattr_default_np(&saved_);
        pthread_attr_destroy(&saved_);
    }

private:
    pthread_attr_t saved_;
};

// Adds a sink to the executor's logger for as long as the object lives and collects the lines
// logged meanwhile. The sink list is changed without a lock, so create and destroy a capture while
// no worker can be logging.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        // Without a time or thread id in the pattern, a captured line is fully predictable and can
        // be compared as a whole.
        sink_->set_pattern("[%l] %v");
        utils::async::task_executor_logger()->sinks().push_back(sink_);
    }
    ~LogCapture() { std::erase(utils::async::task_executor_logger()->sinks(), sink_); }
    std::string text() const { return out_.str(); }

private:
    // Declared before sink_, which keeps a reference to this stream: the stream has to be built
    // first and destroyed last.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// The initial values are ones that a finished join would not leave, so a join that stopped halfway
// cannot pass the checks by accident.
struct JoinOutcome {
    std::optional<ResumeReason> reason;
    pid_t thread = 0;
    bool joinable_after = true;
};

// The coroutine keeps references to both arguments, so the pointer and the outcome must outlive
// the returned task. It starts running at the call itself; a join that has nothing to wait for
// therefore returns a task that is already done, which several tests rely on.
template <typename Completion>
Task<void> join_into(std::unique_ptr<WorkerThread<Completion>>& worker, JoinOutcome& out) {
    Task<ResumeReason> joined = joinWorkerThread(worker);
    out.reason = co_await joined;
    // Read after the co_await, so it names the thread on which the coroutine was resumed, not the
    // one that called it.
    out.thread = ::gettid();
    out.joinable_after = worker && worker->joinable();
}

class WorkerThreadTest : public testing::Test {
protected:
    zelto_test::TestLoop loop;
};

TEST_F(WorkerThreadTest, JoinOnAnEmptyPointerYieldsOkAtOnce) {
    std::unique_ptr<Worker> none;
    JoinOutcome outcome;
    Task<void> join = join_into(none, outcome);
    EXPECT_TRUE(join.done());
    EXPECT_EQ(outcome.reason, ResumeReason::Ok);
}

TEST_F(WorkerThreadTest, JoinResumesOnTheOwnerLoopWhenTheWorkerFinishes) {
    std::promise<void> release;
    // Holds the worker inside its entry until set_value, so the join is certain to begin while the
    // thread is still running.
    std::shared_future<void> released = release.get_future().share();
    pid_t worker_thread = 0;
    auto worker = Worker::start(
        loop.delegate(),
        [&, released] {
            worker_thread = ::gettid();
            released.wait();
        },
        AsyncContext::current());
    JoinOutcome outcome;
    Task<void> join = join_into(worker, outcome);
    EXPECT_FALSE(join.done());

    release.set_value();
    ASSERT_TRUE(loop.run_until([&] { return join.done(); }));
    EXPECT_EQ(outcome.reason, ResumeReason::Ok);
    EXPECT_EQ(outcome.thread, loop.owner_thread());
    // A plain variable is enough for worker_thread: the join has finished, so the thread's write
    // happened before this read.
    EXPECT_NE(worker_thread, loop.owner_thread());
    EXPECT_FALSE(outcome.joinable_after);
}

TEST_F(WorkerThreadTest, EarlyReportIsDeliveredOnlyWhenTheOwnerLoopRuns) {
    std::promise<void> ran;
    auto reported = ran.get_future();
    auto worker = Worker::start(
        loop.delegate(), [&ran] { ran.set_value(); }, AsyncContext::current());
    // Waiting on the future blocks without turning the loop. It proves that the entry has run
    // while the report is still undelivered; driving the loop here would defeat the next check.
    ASSERT_EQ(reported.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(worker->latch().has_result()) << "the report waits for the owner loop";

    ASSERT_TRUE(loop.run_until([&] { return worker->latch().has_result(); }));
    JoinOutcome outcome;
    Task<void> join = join_into(worker, outcome);
    EXPECT_TRUE(join.done()) << "a stored report needs no suspension";
    EXPECT_EQ(outcome.reason, ResumeReason::Ok);
}

TEST_F(WorkerThreadTest, CancelledJoinWaitsForTheStoppedThread) {
    StoppingOwner owner;
    std::atomic<bool> finished{false};
    auto worker = Worker::start(
        loop.delegate(),
        [&finished, stop = owner.stop.get_token()] {
            // The entry watches the stop token and knows nothing of the owner, so it is the
            // request_stop in StoppingOwner::cancel that ends this loop.
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(1ms);
            }
            finished = true;
        },
        &owner);
    JoinOutcome outcome;
    Task<void> join = join_into(worker, outcome);
    EXPECT_FALSE(join.done());

    owner.cancel(ResumeReason::Interrupted);
    // The cancel resumed the join at once; it joined the thread that the
    // owner's stop ended.
    EXPECT_TRUE(join.done());
    EXPECT_EQ(outcome.reason, ResumeReason::Interrupted);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(outcome.joinable_after);

    // The late report belongs to the worker's latch and goes with it.
    worker.reset();
    // Turns the loop after the worker is gone, so that a report still queued for it would be
    // handled within this test.
    loop.run_for(10ms);
}

TEST_F(WorkerThreadTest, JoinUnderAnInterruptedOwnerDoesNotWaitForTheReport) {
    AsyncScope owner;
    // The owner is cancelled before the worker exists. The join finds the interruption at once and
    // returns Timeout, the owner's reason, without the loop having run.
    owner.cancel(ResumeReason::Timeout);
    std::atomic<bool> finished{false};
    auto worker = Worker::start(
        loop.delegate(),
        [&finished] {
            // The sleep keeps the thread alive well past the start of the join, so a true flag
            // afterwards shows that the join blocked until the end.
            std::this_thread::sleep_for(20ms);
            finished = true;
        },
        &owner);
    JoinOutcome outcome;
    Task<void> join = join_into(worker, outcome);
    EXPECT_TRUE(join.done());
    EXPECT_EQ(outcome.reason, ResumeReason::Timeout);
    EXPECT_TRUE(finished) << "the join still waited for the thread to end";
}

// With ResumeReason as the completion type, the entry's return value becomes the result of the
// join. NoResult differs from the Ok of a void worker, so the two cannot be confused.
TEST_F(WorkerThreadTest, ReasonWorkerReportsItsEntrysReason) {
    auto worker = WorkerThread<ResumeReason>::start(
        loop.delegate(), [] { return ResumeReason::NoResult; }, AsyncContext::current());
    JoinOutcome outcome;
    Task<void> join = join_into(worker, outcome);
    ASSERT_TRUE(loop.run_until([&] { return join.done(); }));
    EXPECT_EQ(outcome.reason, ResumeReason::NoResult);
}

// Has no std::exception base and so no what() text; a handler for std::exception does not catch
// it, which leads to the generic message.
struct NotAStdException {};

// An exception never leaves a worker's entry: it is logged and the latch is
// still resolved, with the failure value of the completion type.
TEST_F(WorkerThreadTest, ExceptionInTheEntryIsLoggedAndReported) {
    struct Case {
        const char* name;
        bool standard;
        const char* text;
    };
    for (const Case& c :
         {Case{"standard", true, "disk full"}, Case{"other", false, "unknown exception"}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto fail = [standard = c.standard] {
            if (standard) {
                throw std::runtime_error("disk full");
            }
            throw NotAStdException{};
        };

        auto plain = Worker::start(loop.delegate(), fail, AsyncContext::current());
        JoinOutcome outcome;
        Task<void> join = join_into(plain, outcome);
        ASSERT_TRUE(loop.run_until([&] { return join.done(); }));
        EXPECT_EQ(outcome.reason, ResumeReason::Error);

        using Opening = std::expected<void, std::string>;
        auto opening = WorkerThread<Opening>::start(
            loop.delegate(),
            [fail]() -> Opening {
                fail();
                return {};
            },
            AsyncContext::current());
        // The outer expected tells whether the latch delivered a result or the wait was
        // interrupted; the inner one is the entry's own outcome. A throwing entry gives an outer
        // value holding an inner error, such as "disk full".
        std::optional<std::expected<Opening, ResumeReason>> opened;
        // The captures of a coroutine lambda live in the closure, not in the coroutine's frame, so
        // await_open must stay alive until open_join is done.
        auto await_open = [&]() -> Task<void> {
            opened = co_await opening->latch();
            // Awaiting the latch directly yields the result but does not join the thread, so that
            // is done by hand here.
            opening->join();
        };
        Task<void> open_join = await_open();
        ASSERT_TRUE(loop.run_until([&] { return open_join.done(); }));
        ASSERT_TRUE(opened && opened->has_value());
        EXPECT_EQ(**opened, std::unexpected(std::string(c.text)));

        const std::string line = std::string("[critical] caught exception: ") + c.text + "\n";
        // The line appears twice because the same exception was thrown in both workers, the void
        // one and the Opening one.
        EXPECT_EQ(log.text(), line + line);
    }
}

TEST_F(WorkerThreadTest, ThreadThatCannotStartLeavesNothingBehind) {
    std::unique_ptr<Worker> worker;
    bool ran = false;
    try {
        // Scoped to the try block: unwinding restores the default stack size before the handler
        // runs.
        ThreadStartFailure failing;
        worker = Worker::start(
            loop.delegate(), [&ran] { ran = true; }, AsyncContext::current());
        FAIL() << "the start should have failed";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
    }
    EXPECT_EQ(worker, nullptr);
    loop.run_for(5ms);
    EXPECT_FALSE(ran);
}

TEST_F(WorkerThreadTest, FailedStartInARowStopsAndJoinsTheWorkersAlreadyRunning) {
    std::stop_source stops[3];
    std::atomic<int> running{0};
    std::atomic<int> ended{0};
    std::vector<std::size_t> stopped;
    // Optional, so that the failure can be switched on in the middle of the row and off again
    // before the test ends.
    std::optional<ThreadStartFailure> failing;
    auto make_entry = [&](std::size_t i) {
        // The entry is made before its thread is started, so workers 0 and 1 are already running
        // when the third start fails. They are then stopped in creation order and joined before
        // the exception reaches the test.
        if (i == 2) {
            failing.emplace();  // the third thread cannot start
        }
        return [&, token = stops[i].get_token()] {
            ++running;
            while (!token.stop_requested()) {
                std::this_thread::sleep_for(1ms);
            }
            ++ended;
        };
    };
    try {
        auto workers = utils::event_loop::start_workers<void>(
            loop.delegate(), 3, make_entry, AsyncContext::current(), [&](std::size_t j) {
                stopped.push_back(j);
                stops[j].request_stop();
            });
        FAIL() << "the third start should have failed";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
    }
    failing.reset();
    EXPECT_EQ(stopped, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(ended.load(), running.load()) << "every started thread was joined";
    // Their reports were withdrawn with them.
    loop.run_for(5ms);
}

TEST_F(WorkerThreadTest, WorkersStartedInARowAreJoinedInCreationOrder) {
    auto make_entry = [](std::size_t i) {
        // The sleeps are 9, 6 and 3 ms for i = 0, 1 and 2, so the threads tend to end in reverse
        // order. The joins still go from first to last, and an early report waits in its latch.
        return [i] { std::this_thread::sleep_for(std::chrono::milliseconds(3 * (3 - i))); };
    };
    auto workers = utils::event_loop::start_workers<void>(
        loop.delegate(), 3, make_entry, AsyncContext::current(), [](std::size_t) {});
    ASSERT_EQ(workers.size(), 3u);
    std::vector<ResumeReason> reasons;
    auto await_all = [&]() -> Task<void> {
        for (auto& worker : workers) {
            Task<ResumeReason> joined = joinWorkerThread(worker);
            reasons.push_back(co_await joined);
        }
    };
    Task<void> all = await_all();
    ASSERT_TRUE(loop.run_until([&] { return all.done(); }));
    EXPECT_EQ(reasons, std::vector<ResumeReason>(3, ResumeReason::Ok));
}

}  // namespace
