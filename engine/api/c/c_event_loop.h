// The object behind a zelto_event_loop_delegate handle: the host's three
// callback triples (timers, queued tasks, socket watchers) and the engine-side
// EventLoopDelegate that calls them. Two kinds: the full loop sends all three
// kinds of unit to the host; the socket-less loop watches sockets on a thread
// of its own (zelto::SocketLessEventLoopDelegate) and sends the host only
// timers and tasks.
#pragma once

#include "engine/api/c/zelto.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"

namespace zelto::c_api {

template <class Create>
struct HostCallbacks {
    Create create = nullptr;
    zelto_cancel_cb cancel = nullptr;
    void* user = nullptr;

    bool complete() const { return create != nullptr && cancel != nullptr; }
};

class CEventLoop {
public:
    CEventLoop() = default;
    CEventLoop(const CEventLoop&) = delete;
    CEventLoop& operator=(const CEventLoop&) = delete;
    virtual ~CEventLoop() = default;

    // What zelto_engine_start hands to the engine.
    virtual zelto::EventLoopDelegate& delegate() = 0;
    // Every callback this kind calls is set (user data may be null).
    virtual bool complete() const = 0;

    HostCallbacks<zelto_timer_create_cb> timers;
    HostCallbacks<zelto_queued_task_create_cb> tasks;
    HostCallbacks<zelto_socket_watcher_create_cb> watchers;
};

inline CEventLoop* loop_of(zelto_event_loop_delegate* handle) {
    return reinterpret_cast<CEventLoop*>(handle);
}

}  // namespace zelto::c_api
