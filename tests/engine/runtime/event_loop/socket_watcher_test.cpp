// Socket watchers over a socket pair, on the default loop and on the
// socket-less delegate (whose reports reach the host's loop as posted tasks).
#include "engine/runtime/event_loop/socket_watcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_delegate.h"
#include "loop_test_support.h"
#include "support/forwarding_delegate.h"

namespace {

using namespace event_loop_test;
using zelto::SocketWatcher;

enum class Backend { Default, SocketLess };

std::string backend_name(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Default ? "DefaultLoop" : "SocketLess";
}

// The test thread runs `loop`; the current loop is either the loop's own
// delegate or a socket-less host driven by it.
class SocketWatcherTest : public ::testing::TestWithParam<Backend> {
protected:
    SocketWatcherTest() {
        if (GetParam() == Backend::SocketLess) {
            host.emplace(loop);
        }
        current.emplace(host ? static_cast<zelto::EventLoopDelegate&>(*host) : loop.delegate());
    }

    ~SocketWatcherTest() override {
        current.reset();
        host.reset();
    }

    void send_byte() { ASSERT_EQ(::write(sockets.fd[1], "x", 1), 1); }

    zelto::DefaultEventLoop loop;
    std::optional<HostDelegate> host;
    std::optional<utils::event_loop::ScopedEventLoop> current;
    SocketPair sockets;
};

TEST_P(SocketWatcherTest, ReportsReadableData) {
    std::string received;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher& self, int events) {
        EXPECT_EQ(events, SocketWatcher::Readable);
        char buffer[8];
        const ssize_t n = ::read(self.nativeHandle(), buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
        }
    });
    watcher.startWatching(SocketWatcher::Readable);
    EXPECT_EQ(watcher.events(), SocketWatcher::Readable);
    send_byte();
    ASSERT_TRUE(run_until(loop, [&] { return !received.empty(); }));
    EXPECT_EQ(received, "x");
}

TEST_P(SocketWatcherTest, WatcherStoppedInsideOnEventsHearsNothingMore) {
    int calls = 0;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher& self, int events) {
        EXPECT_EQ(events, SocketWatcher::Writable);
        ++calls;
        self.stopWatching();
    });
    // A writable socket stays ready: reports keep coming until the stop.
    watcher.startWatching(SocketWatcher::Writable);
    ASSERT_TRUE(run_until(loop, [&] { return calls > 0; }));
    run_for(loop, 30ms);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(watcher.isWatching());
}

TEST_P(SocketWatcherTest, WatcherRestartedInsideOnEventsWatchesTheNewEvents) {
    std::vector<int> seen;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher& self, int events) {
        seen.push_back(events);
        if (events == SocketWatcher::Writable) {
            self.startWatching(SocketWatcher::Readable);
            send_byte();
        } else {
            self.stopWatching();
        }
    });
    watcher.startWatching(SocketWatcher::Writable);
    ASSERT_TRUE(run_until(loop, [&] { return !watcher.isWatching(); }));
    // The restart withdrew writable reports still queued for the host's loop.
    EXPECT_EQ(seen, (std::vector<int>{SocketWatcher::Writable, SocketWatcher::Readable}));
}

TEST_P(SocketWatcherTest, StopWatchingOnAnIdleWatcherDoesNothing) {
    CallbackWatcher watcher(sockets.fd[0], [](CallbackWatcher&, int) { FAIL(); });
    watcher.stopWatching();
    watcher.startWatching(SocketWatcher::Readable);
    watcher.stopWatching();
    watcher.stopWatching();
    send_byte();
    run_for(loop, 20ms);
}

TEST_P(SocketWatcherTest, InvalidSocketIsReportedAndNeverFires) {
    const int fd = 100000;  // far above anything this process opens
    ASSERT_EQ(::fcntl(fd, F_GETFD), -1);
    ::testing::internal::CaptureStderr();
    CallbackWatcher watcher(fd, [](CallbackWatcher&, int) { FAIL(); });
    watcher.startWatching(SocketWatcher::Readable | SocketWatcher::Writable);
    run_for(loop, 20ms);
    watcher.stopWatching();  // harmless on a poll that never initialised
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "uv_poll_init_socket: bad file descriptor\n");
}

TEST_P(SocketWatcherTest, ExceptionFromOnEventsIsReportedAndTheLoopGoesOn) {
    int calls = 0;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher& self, int) {
        ++calls;
        self.stopWatching();
        throw std::runtime_error("handler failed");
    });
    ::testing::internal::CaptureStderr();
    watcher.startWatching(SocketWatcher::Writable);
    ASSERT_TRUE(run_until(loop, [&] { return calls > 0; }));
    run_for(loop, 20ms);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The default loop reports it from its poll callback, the socket-less
    // delegate from the posted task that carried the report.
    const std::string where =
        GetParam() == Backend::Default ? "SocketWatcher::onEvents" : "QueuedTask::run";
    EXPECT_EQ(err, where + ": handler failed\n");
    EXPECT_EQ(calls, 1);
}

// A watch that turns from writing to reading and back, as a connection's
// waits do. The engine's loop changes its poll in place, so a connection
// costs its loop one watch however often it waits; a host's delegate is
// asked for a watch at every change. Either way each report has the bits
// of the watch at the time.
TEST_P(SocketWatcherTest, ChangedEventsKeepTheWatchOnTheEngineLoop) {
    class CountingDelegate : public zelto_test::ForwardingDelegate {
    public:
        using ForwardingDelegate::ForwardingDelegate;
        std::unique_ptr<zelto::TaskHandle> createSocketWatcher(SocketWatcher* watcher) override {
            ++watches;
            return inner_.createSocketWatcher(watcher);
        }
        int watches = 0;
    };
    CountingDelegate counting(*utils::event_loop::find_event_loop());
    utils::event_loop::ScopedEventLoop scope(counting);
    constexpr int kTurns = 6;
    std::vector<int> seen;
    CallbackWatcher watcher(sockets.fd[0], [&](CallbackWatcher& self, int events) {
        seen.push_back(events);
        if (seen.size() == kTurns) {
            self.stopWatching();
        } else if (events == SocketWatcher::Writable) {
            self.startWatching(SocketWatcher::Readable);
            send_byte();
        } else {
            char byte = 0;
            EXPECT_EQ(::read(self.nativeHandle(), &byte, 1), 1);
            self.startWatching(SocketWatcher::Writable);
        }
    });
    watcher.startWatching(SocketWatcher::Writable);
    ASSERT_TRUE(run_until(loop, [&] { return !watcher.isWatching(); }));
    std::vector<int> expected;
    for (int i = 0; i < kTurns; ++i) {
        expected.push_back(i % 2 == 0 ? SocketWatcher::Writable : SocketWatcher::Readable);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(counting.watches, GetParam() == Backend::Default ? 1 : kTurns);
}

INSTANTIATE_TEST_SUITE_P(Backends, SocketWatcherTest,
                         ::testing::Values(Backend::Default, Backend::SocketLess), backend_name);

TEST(SocketWatcherWithoutLoop, StartLeavesTheWatcherIdleAndItsEventsUnchanged) {
    ASSERT_EQ(utils::event_loop::find_event_loop(), nullptr);
    SocketPair sockets;
    CallbackWatcher watcher(sockets.fd[0], [](CallbackWatcher&, int) {});
    watcher.startWatching(SocketWatcher::Readable);
    EXPECT_FALSE(watcher.isWatching());
    EXPECT_EQ(watcher.events(), 0);
}

}  // namespace
