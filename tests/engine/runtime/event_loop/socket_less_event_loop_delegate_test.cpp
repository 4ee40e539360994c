// The socket-less delegate's own life: its internal thread, and reports that
// are still queued on the host's loop when the watch stops.
#include "engine/runtime/event_loop/socket_less_event_loop_delegate.h"

#include <gtest/gtest.h>

#include <vector>

#include "host_delegate.h"
#include "loop_test_support.h"

namespace {

using namespace event_loop_test;

// Waits, without running the host's loop, until the delegate has posted a task to it.
bool wait_for_a_post(const HostDelegate& host) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (host.posts < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return host.posts >= 1;
}

TEST(SocketLessDelegateTest, ServesAWatcherAtOnceAndEndsWithoutOne) {
    zelto::DefaultEventLoop loop;
    for (int i = 0; i < 20; ++i) {
        HostDelegate host(loop);  // constructed, then stopped and joined
    }
    HostDelegate host(loop);
    utils::event_loop::ScopedEventLoop current(host);
    SocketPair sockets;
    CallbackWatcher watcher(sockets.fd[0], [](CallbackWatcher& self, int) { self.stopWatching(); });
    watcher.startWatching(zelto::SocketWatcher::Writable);
    EXPECT_TRUE(watcher.isWatching());
    ASSERT_TRUE(run_until(loop, [&] { return !watcher.isWatching(); }));
}

TEST(SocketLessDelegateTest, StoppingAWatcherWithdrawsItsQueuedReports) {
    zelto::DefaultEventLoop loop;
    HostDelegate host(loop);
    utils::event_loop::ScopedEventLoop current(host);
    SocketPair sockets;
    int calls = 0;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher&, int) { ++calls; });
    watcher.startWatching(zelto::SocketWatcher::Writable);
    // The host's loop is not running: the report waits as a posted task.
    ASSERT_TRUE(wait_for_a_post(host));
    watcher.stopWatching();
    run_for(loop, 20ms);
    EXPECT_EQ(calls, 0);
}

// A socket stays ready until the host serves it, and the internal poll fires
// at each of its turns: while the host's loop is busy, one report waits, not
// one per turn (a busy host's queue grew by thousands of tasks a second).
// Once it has run, the next report follows, with the bits seen meanwhile.
TEST(SocketLessDelegateTest, AReadySocketHasOneReportWaitingWhileTheHostIsBusy) {
    zelto::DefaultEventLoop loop;
    HostDelegate host(loop);
    utils::event_loop::ScopedEventLoop current(host);
    SocketPair sockets;
    std::vector<int> reports;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher& self, int events) {
        reports.push_back(events);
        if (reports.size() == 2) {
            self.stopWatching();
        }
    });
    watcher.startWatching(zelto::SocketWatcher::Writable);
    ASSERT_TRUE(wait_for_a_post(host));
    // Many turns of the internal loop, the host's loop still not running.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(host.posts.load(), 1);

    ASSERT_TRUE(run_until(loop, [&] { return !watcher.isWatching(); }));
    EXPECT_EQ(reports,
              (std::vector<int>{zelto::SocketWatcher::Writable, zelto::SocketWatcher::Writable}));
}

}  // namespace
