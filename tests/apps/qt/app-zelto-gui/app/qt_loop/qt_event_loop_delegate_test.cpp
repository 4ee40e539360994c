// The engine's timers, socket watches and posted tasks on the Qt loop, case by
// case, with the engine's own units (Timer, SocketWatcher, QueuedTask) driven
// through a QtEventLoopDelegate pushed as the thread's loop. The ASan build
// also checks that no handler is touched after the engine deleted it and
// that cancelled tasks' state is freed.
#include "app/qt_loop/qt_event_loop_delegate.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/event_loop/task_handle.h"
#include "engine/runtime/event_loop/timer.h"

namespace {

using namespace std::chrono_literals;
using app::event_loop::QtEventLoopDelegate;

class RecordingWatcher final : public zelto::SocketWatcher {
public:
    explicit RecordingWatcher(int fd) : zelto::SocketWatcher(fd) {}
    void onEvents(int events) override {
        calls.push_back(events);
        if (on_events) {
            on_events(*this, events);
        }
    }
    std::vector<int> calls;
    std::function<void(RecordingWatcher&, int)> on_events;
};

struct SocketPair {
    SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds); }
    ~SocketPair() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2] = {-1, -1};
};

// Runs the Qt loop for a few rounds: long enough for anything already due to
// be delivered.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

struct Case {
    const char* name;
    std::function<void(QtEventLoopDelegate&)> run;
};

const Case kCases[] = {
    {"SingleShotTimerFiresOnceAndIsDeletedFromItsOwnTimeout",
     [](QtEventLoopDelegate&) {
         int fired = 0;
         auto timer = zelto::Timer::singleShot(1ms, [&] { ++fired; });
         ASSERT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 5000));
         // The handler went inside the timeout; more rounds must not touch it.
         QTest::qWait(20);
         EXPECT_EQ(fired, 1);
         EXPECT_FALSE(timer->isRunning());
     }},
    {"RepeatingTimerKeepsFiringUntilStopped",
     [](QtEventLoopDelegate&) {
         int fired = 0;
         struct Repeating final : zelto::Timer {
             explicit Repeating(int& count) : zelto::Timer(1ms, false), count_(count) {}
             void timeoutImpl() override { ++count_; }
             int& count_;
         } timer(fired);
         timer.start();
         ASSERT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, 5000));
         EXPECT_TRUE(timer.isRunning());
         timer.stop();
         const int atStop = fired;
         QTest::qWait(20);
         EXPECT_EQ(fired, atStop);
     }},
    {"TimerLongerThanAQtIntervalIsNotWrappedIntoAShortOne",
     [](QtEventLoopDelegate&) {
         // 2^32 + 1 ms: cut to an int it would be 1 ms.
         bool longFired = false;
         auto longTimer = zelto::Timer::singleShot(std::chrono::milliseconds((1LL << 32) + 1),
                                                   [&] { longFired = true; });
         bool shortFired = false;
         auto shortTimer = zelto::Timer::singleShot(5ms, [&] { shortFired = true; });
         ASSERT_TRUE(QTest::qWaitFor([&] { return shortFired; }, 5000));
         settle();
         EXPECT_FALSE(longFired);
         EXPECT_TRUE(longTimer->isRunning());
     }},
    {"TaskCancelledOnAWorkerBeforeDeliveryNeverRuns",
     [](QtEventLoopDelegate& delegate) {
         std::atomic<bool> ran = false;
         auto task = zelto::QueuedTask::init([&] { ran = true; });
         std::thread worker([&] {
             task->post(delegate);
             task->cancel();
         });
         worker.join();
         settle();
         EXPECT_FALSE(ran);
         EXPECT_FALSE(task->isPending());
     }},
    {"CancelFromAWorkerWaitsForTheRunningTask",
     [](QtEventLoopDelegate& delegate) {
         std::atomic<bool> started = false;
         std::atomic<bool> cancelling = false;
         std::atomic<bool> finished = false;
         std::atomic<bool> finishedWhenCancelReturned = false;
         auto task = zelto::QueuedTask::init([&] {
             started = true;
             while (!cancelling) {
                 std::this_thread::yield();
             }
             // Give a cancel that does not wait the chance to return first.
             std::this_thread::sleep_for(50ms);
             finished = true;
         });
         task->post(delegate);
         std::thread worker([&] {
             while (!started) {
                 std::this_thread::yield();
             }
             cancelling = true;
             task->cancel();
             finishedWhenCancelReturned = finished.load();
         });
         ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 5000));
         worker.join();
         EXPECT_TRUE(finishedWhenCancelReturned);
     }},
    {"TaskThatCancelsItsOwnHandleWhileRunningDoesNotDeadlock",
     [](QtEventLoopDelegate& delegate) {
         int runs = 0;
         std::shared_ptr<zelto::QueuedTask> task;
         task = zelto::QueuedTask::init([&] {
             ++runs;
             task->cancel();
         });
         task->post(delegate);
         ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
         settle();
         EXPECT_EQ(runs, 1);
     }},
    {"TasksRunInPostingOrder",
     [](QtEventLoopDelegate& delegate) {
         std::vector<int> order;
         std::vector<std::shared_ptr<zelto::QueuedTask>> tasks;
         for (int i = 0; i < 5; ++i) {
             tasks.push_back(
                 zelto::QueuedTask::post(delegate, [&order, i] { order.push_back(i); }));
         }
         ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 5; }, 5000));
         EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
     }},
    {"ReadAndWriteWatchReportEachConditionOnItsOwn",
     [](QtEventLoopDelegate&) {
         SocketPair pair;
         ASSERT_EQ(::write(pair.fds[1], "x", 1), 1);
         RecordingWatcher watcher(pair.fds[0]);
         bool sawRead = false;
         bool sawWrite = false;
         watcher.on_events = [&](RecordingWatcher&, int events) {
             sawRead |= events == zelto::SocketWatcher::Readable;
             sawWrite |= events == zelto::SocketWatcher::Writable;
         };
         watcher.startWatching(zelto::SocketWatcher::Readable | zelto::SocketWatcher::Writable);
         ASSERT_TRUE(QTest::qWaitFor([&] { return sawRead && sawWrite; }, 5000));
         watcher.stopWatching();
         for (const int events : watcher.calls) {
             EXPECT_TRUE(events == zelto::SocketWatcher::Readable ||
                         events == zelto::SocketWatcher::Writable)
                 << events;
         }
     }},
    {"WatchOfNoConditionNeverReports",
     [](QtEventLoopDelegate&) {
         SocketPair pair;
         ASSERT_EQ(::write(pair.fds[1], "x", 1), 1);
         RecordingWatcher watcher(pair.fds[0]);
         watcher.startWatching(0);
         settle();
         EXPECT_TRUE(watcher.calls.empty());
     }},
    {"WatcherThatStopsItselfFromItsCallbackIsNotCalledAgain",
     [](QtEventLoopDelegate&) {
         SocketPair pair;
         RecordingWatcher watcher(pair.fds[0]);
         watcher.on_events = [](RecordingWatcher& self, int) { self.stopWatching(); };
         watcher.startWatching(zelto::SocketWatcher::Writable);
         ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.calls.empty(); }, 5000));
         settle();
         EXPECT_EQ(watcher.calls.size(), 1u);
     }},
    {"SocketHandleCancelledTwiceThenDestroyedReportsNothing",
     [](QtEventLoopDelegate& delegate) {
         SocketPair pair;
         RecordingWatcher watcher(pair.fds[0]);
         watcher.startWatching(zelto::SocketWatcher::Readable | zelto::SocketWatcher::Writable);
         // A second handle for the same watch, straight from the delegate:
         // two cancels, then its destruction, each notifier deleted once.
         std::unique_ptr<zelto::TaskHandle> handle = delegate.createSocketWatcher(&watcher);
         handle->cancel();
         handle->cancel();
         handle.reset();
         watcher.stopWatching();
         settle();
         EXPECT_TRUE(watcher.calls.empty());
     }},
};

class QtEventLoopDelegateCase : public testing::TestWithParam<Case> {};

TEST_P(QtEventLoopDelegateCase, Holds) {
    QtEventLoopDelegate delegate;
    utils::event_loop::ScopedEventLoop scoped(delegate);
    GetParam().run(delegate);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, QtEventLoopDelegateCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(QtEventLoopDelegate, TimerIntervalIsHeldToWhatQtTimerTakes) {
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    const std::pair<long long, int> cases[] = {
        {-1, 0},
        {0, 0},
        {1500, 1500},
        {kIntMax, std::numeric_limits<int>::max()},
        {kIntMax + 1, std::numeric_limits<int>::max()},
        {(1LL << 32) + 1, std::numeric_limits<int>::max()},
        {std::numeric_limits<long long>::max(), std::numeric_limits<int>::max()},
    };
    for (const auto& [ms, expected] : cases) {
        EXPECT_EQ(app::event_loop::qtTimerInterval(std::chrono::milliseconds(ms)), expected) << ms;
    }
}

TEST(QtEventLoopDelegate, DestroyingItDropsTheTasksStillQueued) {
    std::atomic<bool> ran = false;
    std::shared_ptr<zelto::QueuedTask> task;
    {
        QtEventLoopDelegate delegate;
        task = zelto::QueuedTask::post(delegate, [&] { ran = true; });
    }
    settle();
    EXPECT_FALSE(ran);
}

}  // namespace
