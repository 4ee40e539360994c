// Posting, running, cancelling and waiting for queued tasks on a loop that runs
// on the test thread.
#include "engine/runtime/event_loop/queued_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/event_loop/loop_stack.h"
#include "loop_test_support.h"

namespace {

using namespace event_loop_test;
using zelto::QueuedTask;
using zelto::QueuedTaskAutoComplete;

// A task whose runs are recorded under its kind's name.
class RecordingTask : public QueuedTask {
public:
    // Keeps a pointer to `log`, which must therefore outlive the task; the tests use the fixture's
    // vector or one declared before the task.
    RecordingTask(std::string kind, std::vector<std::string>& log)
        : kind_(std::move(kind)), log_(&log) {}

protected:
    void runImpl() override { log_->push_back(kind_); }

private:
    std::string kind_;
    std::vector<std::string>* log_;
};

class QueuedTaskTest : public ::testing::Test {
protected:
    // Runs every task posted so far (and those they post).
    void flush() {
        // The marker is queued behind the tasks already posted, so they have had their turn once
        // it has run. `marker` must stay in scope until then, because dropping it would withdraw
        // it.
        bool done = false;
        auto marker = QueuedTask::post(on.loop.delegate(), [&] { done = true; });
        // A failure here returns from flush() alone; the calling test goes on to its own checks.
        ASSERT_TRUE(run_until(on.loop, [&] { return done; }));
    }

    // Pushes its loop as the current one, which is what post() without an argument needs. It runs
    // only inside flush(), so a test decides when its tasks get their turn.
    LoopOnThisThread on;
    std::vector<std::string> log;
};

TEST_F(QueuedTaskTest, PostingAgainWithdrawsThePendingPosting) {
    RecordingTask task("a", log);
    task.post();
    // Names the same loop explicitly. Two postings and one entry in the log show that the second
    // replaced the first instead of adding to it.
    task.post(on.loop.delegate());
    EXPECT_TRUE(task.isPending());
    flush();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_FALSE(task.isPending());
}

TEST_F(QueuedTaskTest, CancelledTaskNeverRunsAndWaitReturns) {
    RecordingTask task("a", log);
    task.post();
    task.cancel();
    EXPECT_FALSE(task.isPending());
    // Has no timeout: if a cancelled posting still counted as pending, the test would hang here.
    task.waitForCompletion();
    flush();
    EXPECT_TRUE(log.empty());
}

TEST_F(QueuedTaskTest, DroppingTheLastOwnerWithdrawsThePosting) {
    auto task = std::make_shared<RecordingTask>("a", log);
    task->post();
    // The loop does not share ownership of a posted task, so this destroys it while it is still
    // queued.
    task.reset();
    flush();
    EXPECT_TRUE(log.empty());
}

// Copies share the state of the posting but not the overridden runImpl(), so the log tells which
// object was actually run.
TEST_F(QueuedTaskTest, CopiesShareOnePostingAndKeepTheirOwnKind) {
    RecordingTask first("first", log);
    RecordingTask second("second", log);
    // The base assignment shares first's posting state; `second` keeps its kind.
    static_cast<QueuedTask&>(second) = first;
    first.post();
    second.post();  // withdraws the posting made through `first`
    // `first` reports pending although its own posting was withdrawn, because the state it shares
    // now describes the posting made by `second`.
    EXPECT_TRUE(first.isPending());
    flush();
    EXPECT_EQ(log, std::vector<std::string>{"second"});

    first.post();
    second.cancel();  // cancels the posting made through `first`
    flush();
    // The log is not cleared in between, so the same single entry means that nothing ran in the
    // second half.
    EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST_F(QueuedTaskTest, DestroyingTheObjectThatPostedWithdrawsItEvenWhenACopyLives) {
    auto original = std::make_unique<RecordingTask>("original", log);
    RecordingTask copy(*original);
    original->post();
    original.reset();  // the delegate's entry pointed at it
    // The copy shares the posting state, so it sees that the posting has ended. It does not take
    // over the run in place of the destroyed object.
    EXPECT_FALSE(copy.isPending());
    flush();
    EXPECT_TRUE(log.empty());
}

TEST_F(QueuedTaskTest, RunThatDestroysItsOwnTaskCompletes) {
    std::shared_ptr<QueuedTask> self;
    bool ran = false;
    // Captures `self` by reference. A copy held in the lambda would make the task own itself, and
    // the reset below would not release the last owner.
    self = QueuedTask::init([&] {
        ran = true;
        // The lambda belongs to the task being released, so it touches nothing after this line.
        self.reset();  // last owner of the running task
    });
    std::weak_ptr<QueuedTask> watch = self;
    self->post();
    flush();
    EXPECT_TRUE(ran);
    // Expired after the run: whatever kept the task alive while it was running has let go of it as
    // well.
    EXPECT_TRUE(watch.expired());
}

TEST_F(QueuedTaskTest, ExceptionFromRunImplIsReportedAndEndsThePosting) {
    struct Case {
        std::function<void()> fn;
        std::string line;
    };
    // Covers a standard exception, whose what() text is printed, a thrown value without one, and
    // an empty function, where the call itself throws std::bad_function_call.
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("boom"); }, "QueuedTask::run: boom\n"},
        {[] { throw 42; }, "QueuedTask::run: unknown exception\n"},
        {std::function<void()>{}, "QueuedTask::run: bad_function_call\n"},
    };
    for (const Case& c : cases) {
        int followerRuns = 0;
        ::testing::internal::CaptureStderr();
        auto task = QueuedTask::post(on.loop.delegate(), c.fn);
        // Queued behind the throwing task: the handler goes on after the failure.
        auto follower = QueuedTask::post(on.loop.delegate(), [&] { ++followerRuns; });
        flush();
        flush();  // a task left listed would run again here
        // Compares the whole captured output, so a second run of the task would double the line
        // and fail here.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        EXPECT_FALSE(task->isPending());
        EXPECT_EQ(followerRuns, 1);
    }
}

TEST_F(QueuedTaskTest, TimedWaitOnAPendingOrIdleTask) {
    struct Case {
        bool pending;
        std::chrono::milliseconds timeout;
        bool expected;
    };
    // An idle task gives true for zero, negative and positive timeouts alike. A pending one gives
    // false even after 20 ms, because its loop belongs to this thread, which is busy waiting and
    // cannot run it.
    const Case cases[] = {
        {false, 0ms, true}, {false, -5ms, true}, {false, 10ms, true},
        {true, 0ms, false}, {true, -1ms, false}, {true, 20ms, false},
    };
    for (const Case& c : cases) {
        // Destroyed at the end of each round, which withdraws a pending posting, so every case
        // starts from a clean loop.
        RecordingTask task("a", log);
        if (c.pending) {
            task.post();
        }
        EXPECT_EQ(task.waitForCompletion(c.timeout), c.expected)
            << "pending " << c.pending << ", timeout " << c.timeout.count();
    }
}

// A deadline computed as now plus the largest timeout would overflow and could lie in the past,
// making the wait return false at once. The task is held back so that the wait has to last.
TEST_F(QueuedTaskTest, WaitWithTheLargestTimeoutEndsWhenTheTaskRuns) {
    LoopThread other;
    std::atomic<bool> release = false;
    // Occupies the only thread of `other`, so the task posted next stays queued until `release` is
    // set.
    auto blocker = QueuedTask::post(other.delegate(), [&] {
        while (!release) {
            std::this_thread::yield();
        }
    });
    auto task = QueuedTask::post(other.delegate(), [] {});
    std::thread releaser([&] {
        // Gives the test thread time to enter the wait before the task can run.
        std::this_thread::sleep_for(20ms);
        release = true;
    });
    EXPECT_TRUE(task->waitForCompletion(std::chrono::milliseconds::max()));
    releaser.join();
}

// A plain TEST, since the fixture would push a current loop. `loop` exists here but is not pushed,
// so post() without an argument finds none.
TEST(QueuedTaskWithoutLoop, PostsNothingAndCancelsNothing) {
    ASSERT_EQ(utils::event_loop::find_event_loop(), nullptr);
    zelto::DefaultEventLoop loop;
    std::vector<std::string> log;
    // Declared after `loop`, so it is destroyed first and withdraws its pending posting while the
    // loop still exists.
    RecordingTask task("a", log);

    task.post();  // no loop: nothing at all
    EXPECT_FALSE(task.isPending());
    EXPECT_TRUE(task.waitForCompletion(0ms));

    task.post(loop.delegate());
    task.post();  // leaves the earlier posting alone
    EXPECT_TRUE(task.isPending());

    EXPECT_FALSE(QueuedTask::post([] {})->isPending());
    {
        // Its destructor waits for the task; as nothing was posted, it must return at once or the
        // test would hang.
        auto waitsForNothing = QueuedTaskAutoComplete::post([] {});
    }
}

TEST(QueuedTaskAutoCompleteTest, TemporaryBlocksUntilTheFunctionHasRun) {
    LoopThread other;
    std::atomic<int> runs = 0;
    // The returned temporary dies at the end of this statement and its destructor waits for the
    // run, so the count can be checked on the next line without further waiting.
    QueuedTaskAutoComplete::post(other.delegate(), [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(QueuedTaskAutoCompleteTest, MovedFromIsEmptyAndMoveAssignmentWaitsForTheOldTask) {
    zelto::DefaultEventLoop loop;  // not running yet
    std::atomic<bool> firstRan = false;
    QueuedTaskAutoComplete holder =
        QueuedTaskAutoComplete::post(loop.delegate(), [&] { firstRan = true; });

    QueuedTaskAutoComplete moved(std::move(holder));
    {
        // `holder` gave its task to `moved` above. If it still referred to that task, leaving this
        // block would hang, because nothing runs the loop yet.
        QueuedTaskAutoComplete emptied = std::move(holder);  // empty: destruction returns at once
    }

    // The test thread will be blocked in the assignment below, so another thread has to drive the
    // loop. The delay lets that wait begin first.
    std::thread runner([&] {
        std::this_thread::sleep_for(20ms);
        loop.runOnce();
    });
    moved = QueuedTaskAutoComplete();  // blocks until the first task has run
    EXPECT_TRUE(firstRan);
    // Joined before the function ends, because runOnce() uses `loop`, which is a local variable.
    runner.join();
}

TEST(QueuedTaskAutoCompleteTest, CancelEndsTheWait) {
    zelto::DefaultEventLoop loop;  // never runs
    bool ran = false;
    {
        auto pending = QueuedTaskAutoComplete::post(loop.delegate(), [&] { ran = true; });
        // Without this the destructor at the end of the block would wait for a loop that nobody
        // runs.
        pending.cancel();
    }
    EXPECT_FALSE(ran);
}

}  // namespace
