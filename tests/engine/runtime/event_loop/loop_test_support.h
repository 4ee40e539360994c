// Helpers shared by the event-loop tests: callback units, a socket pair, and a
// way to run a loop until something has happened (with a generous deadline).
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/event_loop/timer.h"

namespace event_loop_test {

using namespace std::chrono_literals;

inline constexpr auto kDeadline = 10s;

class CallbackTimer : public zelto::Timer {
public:
    CallbackTimer(std::chrono::milliseconds interval, bool singleShot,
                  std::function<void(CallbackTimer&)> fn)
        : Timer(interval, singleShot), fn_(std::move(fn)) {}

protected:
    void timeoutImpl() override { fn_(*this); }

private:
    std::function<void(CallbackTimer&)> fn_;
};

class CallbackWatcher : public zelto::SocketWatcher {
public:
    CallbackWatcher(int fd, std::function<void(CallbackWatcher&, int)> fn)
        : SocketWatcher(fd), fn_(std::move(fn)) {}

    void onEvents(int events) override { fn_(*this, events); }

private:
    std::function<void(CallbackWatcher&, int)> fn_;
};

// A connected, non-blocking pair of local stream sockets.
struct SocketPair {
    SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd); }
    ~SocketPair() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    int fd[2] = {-1, -1};
};

// Runs `loop` (whose delegate, or a delegate driven by it, is the thread's
// current loop) until done() holds or the deadline passes; returns done().
inline bool run_until(zelto::DefaultEventLoop& loop, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = kDeadline) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    CallbackTimer check(1ms, false, [&](CallbackTimer&) {
        if (done() || std::chrono::steady_clock::now() >= deadline) {
            loop.stop();
        }
    });
    check.start();
    if (!done()) {
        loop.run();
    }
    return done();
}

// Runs `loop` for a while, for checks that something does not happen.
inline void run_for(zelto::DefaultEventLoop& loop, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    run_until(loop, [&] { return std::chrono::steady_clock::now() >= end; });
}

// A DefaultEventLoop pushed as the current loop of the test thread.
struct LoopOnThisThread {
    zelto::DefaultEventLoop loop;
    utils::event_loop::ScopedEventLoop current{loop.delegate()};
};

// A DefaultEventLoop running on a thread of its own for the object's life.
class LoopThread {
public:
    LoopThread() : thread_([this] { loop_.run(); }) {}
    ~LoopThread() { stop(); }
    void stop() {
        if (thread_.joinable()) {
            // run() may not have begun yet: a stop signalled before it still ends it.
            loop_.stop();
            thread_.join();
        }
    }
    zelto::EventLoopDelegate& delegate() { return loop_.delegate(); }

private:
    zelto::DefaultEventLoop loop_;
    std::thread thread_;
};

}  // namespace event_loop_test
