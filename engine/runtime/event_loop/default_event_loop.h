// zelto::DefaultEventLoop: the engine's own event loop on libuv. Its delegate()
// serves timers, socket watchers and posted tasks; run() drives it on the
// calling thread until stop(). The loop is not registered anywhere: its owner
// pushes delegate() on its thread's loop stack (utils::event_loop).
//
// libuv failures are written to standard error as one line each ("uv_...: "
// and libuv's text); nothing is thrown for them.
#pragma once

#include <memory>

#include "engine/api/export.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace zelto {

namespace pimpl {
class DefaultEventLoop;
}

class ZELTO_EXPORT DefaultEventLoop {
public:
    DefaultEventLoop();
    DefaultEventLoop(const DefaultEventLoop&) = delete;
    DefaultEventLoop& operator=(const DefaultEventLoop&) = delete;
    // Closes every libuv handle and drops the posted tasks still listed: they
    // never run, and their postings stay pending until cancelled. Handles held by
    // timers, watchers and tasks stay safe to cancel afterwards.
    ~DefaultEventLoop();

    EventLoopDelegate& delegate() const;

    // Runs until stop(). A second run while one is in progress (on any thread,
    // nested included) writes "run() already called on thread <tid>" and returns.
    void run();
    // One iteration, waiting for at least one event. Only on the owning thread,
    // never while run() is in progress.
    void runOnce();
    // Ends run(); callable from any thread. A stop signalled while nothing runs
    // makes the next run() or runOnce() return after its first iteration.
    void stop();

private:
    std::unique_ptr<pimpl::DefaultEventLoop> d_;
};

}  // namespace zelto
