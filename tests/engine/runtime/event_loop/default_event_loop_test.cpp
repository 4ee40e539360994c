// Driving the libuv loop: run, stop, nesting, posted-task handling, and what is
// left safe once a loop is destroyed.
#include "engine/runtime/event_loop/default_event_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/event_loop/queued_task.h"
#include "loop_test_support.h"

namespace {

using namespace event_loop_test;
using zelto::DefaultEventLoop;
using zelto::QueuedTask;

// The stop is made while no run() is active, so the loop has to remember it. Nothing is posted
// that could stop it later: if the request were lost, run() would hang here.
TEST(DefaultEventLoopTest, StopBeforeRunEndsTheNextRun) {
    DefaultEventLoop loop;
    // Joining first completes the stop before run() begins, so this is the early case on every
    // round and not a race.
    std::thread([&] { loop.stop(); }).join();
    loop.run();  // returns after its first iteration

    loop.stop();  // from the thread that is about to run it, but not running yet
    loop.run();
}

TEST(DefaultEventLoopTest, StopInsideATaskRunsTheTasksStillListedFirst) {
    DefaultEventLoop loop;
    std::vector<std::string> order;
    // Declared outside the lambda because dropping the last owner of a task withdraws its posting;
    // a local handle would take the third task away before it ran.
    std::shared_ptr<QueuedTask> posted;
    auto first = QueuedTask::post(loop.delegate(), [&] {
        order.push_back("first");
        loop.stop();
        posted = QueuedTask::post(loop.delegate(), [&] { order.push_back("posted by first"); });
    });
    // Listed before run() starts, so it is already behind `first` when the stop is requested.
    // run() is called once, so the two later entries in `order` both ran after stop().
    auto second = QueuedTask::post(loop.delegate(), [&] { order.push_back("second"); });
    loop.run();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST(DefaultEventLoopTest, ASecondRunReportsTheRunningThread) {
    DefaultEventLoop loop;
    // Built from the test thread's id, because that thread is inside run(). The call from the
    // other thread must report this id too and not its own, hence `line + line` below.
    const std::string line = "run() already called on thread " + std::to_string(gettid()) + "\n";

    ::testing::internal::CaptureStderr();
    auto nested = QueuedTask::post(loop.delegate(), [&] {
        loop.run();                               // nested: refused at once
        // The join blocks the loop's own thread, so the refused run() must return without waiting
        // for the active one; otherwise the two threads would wait for each other.
        std::thread([&] { loop.run(); }).join();  // concurrent, on another thread
        loop.stop();
    });
    loop.run();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line + line);
}

TEST(DefaultEventLoopTest, RunsAgainOnAnotherThreadAfterReturning) {
    DefaultEventLoop loop;
    std::vector<pid_t> threads;
    auto record = [&] {
        threads.push_back(gettid());
        loop.stop();
    };
    auto here = QueuedTask::post(loop.delegate(), record);
    loop.run();
    // Posted from the test thread again, but it runs on whichever thread calls run() next. The
    // test thread stays alive meanwhile, so the second thread cannot be given the same id.
    auto there = QueuedTask::post(loop.delegate(), record);
    std::thread([&] { loop.run(); }).join();
    // Stops the test here if a run was missed, since the next line indexes both entries.
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], threads[1]);
}

TEST(DefaultEventLoopTest, DestroyingTheLoopDropsItsTasksAndLeavesHandlesSafe) {
    bool ran = false;
    std::vector<std::shared_ptr<QueuedTask>> tasks;
    {
        DefaultEventLoop loop;
        for (int i = 0; i < 3; ++i) {
            tasks.push_back(QueuedTask::post(loop.delegate(), [&] { ran = true; }));
        }
    }
    EXPECT_FALSE(ran);
    // The handles outlive the loop: cancelling, re-cancelling and dropping them
    // must not reach the freed loop.
    tasks[0]->cancel();
    tasks[0]->cancel();
    // True with a zero timeout means the task no longer counts as pending, so there is nothing
    // left to wait for.
    EXPECT_TRUE(tasks[0]->waitForCompletion(0ms));
    // The second and third tasks were not cancelled, so their destructors are the first use of
    // these handles since the loop went away.
    tasks.clear();
}

TEST(DefaultEventLoopTest, TimerAndWatcherOutlivingTheirLoopStopSafely) {
    SocketPair sockets;
    // An hour is far longer than the test, and the loop is not run at all, so the callback plays
    // no part.
    auto timer = std::make_unique<CallbackTimer>(1h, false, [](CallbackTimer&) {});
    auto watcher = std::make_unique<CallbackWatcher>(sockets.fd[0], [](CallbackWatcher&, int) {});
    {
        LoopOnThisThread on;
        timer->start();
        watcher->startWatching(zelto::SocketWatcher::Readable);
        ASSERT_TRUE(timer->isRunning());
        ASSERT_TRUE(watcher->isWatching());
    }
    // Two ways of letting go after the loop is gone: an explicit stop() for the timer and plain
    // destruction for the watcher.
    timer->stop();
    watcher.reset();
    EXPECT_FALSE(timer->isRunning());
}

}  // namespace
