// A DefaultEventLoop registered as the calling thread's current loop for the
// life of a test, driven by the test itself. Shared with the worker-thread
// tests and every later component (tests/ is on the include path).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>

#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/timer.h"

namespace zelto_test {

class TestLoop {
public:
    TestLoop() : scoped_(loop_.delegate()), owner_thread_(::gettid()) {}

    zelto::DefaultEventLoop& loop() { return loop_; }
    zelto::EventLoopDelegate& delegate() { return loop_.delegate(); }
    pid_t owner_thread() const { return owner_thread_; }

    // Runs loop iterations until pred() holds. False when `deadline` passed
    // first. A periodic tick keeps the loop from blocking without events.
    template <typename Pred>
    bool run_until(Pred pred, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        zelto::Timer tick(std::chrono::milliseconds(2), false);
        tick.start();
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            loop_.runOnce();
        }
        return true;
    }

    // Runs iterations for a while, whatever happens.
    void run_for(std::chrono::milliseconds duration) {
        const auto end = std::chrono::steady_clock::now() + duration;
        run_until([end] { return std::chrono::steady_clock::now() >= end; }, duration * 2);
    }

private:
    zelto::DefaultEventLoop loop_;
    utils::event_loop::ScopedEventLoop scoped_;
    pid_t owner_thread_;
};

}  // namespace zelto_test
