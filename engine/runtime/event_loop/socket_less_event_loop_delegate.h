// zelto::SocketLessEventLoopDelegate: for hosts that run timers and posted tasks
// but cannot watch sockets. It watches sockets itself on an internal thread with
// a DefaultEventLoop and relays its readiness reports to the host's loop as
// posted tasks, so onEvents() still runs on the host's loop thread: one report
// per watcher waits at a time, with every bit seen until it runs.
//
// The host derives from it and implements createTimer and postTask; postTask is
// also called from the internal thread. Stop every watcher before destroying the
// delegate, and never destroy it on its internal thread.
#pragma once

#include <memory>

#include "engine/api/export.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace zelto {

namespace pimpl {
class SocketLessEventLoopDelegate;
}

class ZELTO_EXPORT SocketLessEventLoopDelegate : public EventLoopDelegate {
public:
    // Returns once the internal loop exists.
    SocketLessEventLoopDelegate();
    SocketLessEventLoopDelegate(const SocketLessEventLoopDelegate&) = delete;
    SocketLessEventLoopDelegate& operator=(const SocketLessEventLoopDelegate&) = delete;
    // Stops the internal loop and joins its thread.
    ~SocketLessEventLoopDelegate() override;

    // Host's loop thread. Blocks until the poll has started on the internal
    // thread; empty once the internal loop has ended.
    std::unique_ptr<TaskHandle> createSocketWatcher(SocketWatcher* watcher) override;

private:
    std::shared_ptr<pimpl::SocketLessEventLoopDelegate> d_;
};

}  // namespace zelto
