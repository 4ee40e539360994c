/*
 * Holds at most one watch per watcher, as a handle made by the current loop's delegate. Starting
 * first tries to change the bits of an existing poll in place, and otherwise cancels the old
 * handle and asks for a new one. An empty handle is what marks the watcher as stopped, whatever
 * bits and loop are still stored.
 */
#include "engine/runtime/event_loop/socket_watcher.h"

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/task_handle.h"
#include "engine/runtime/event_loop/uv_handles.h"

namespace zelto {

namespace pimpl {

struct SocketWatcher {
    int nativeHandle = -1;
    int events = 0;
    std::unique_ptr<TaskHandle> handle;  // empty while not watching
    EventLoopDelegate* loop = nullptr;   // the delegate that made the handle
};

// The engine's own loop changes a poll's bits in place; a host's delegate is
// asked for a new watch instead.
static UvPollHandle* in_place(const SocketWatcher& watcher) {
    return dynamic_cast<UvPollHandle*>(watcher.handle.get());
}

}  // namespace pimpl

SocketWatcher::SocketWatcher(int nativeHandle) : d_(std::make_unique<pimpl::SocketWatcher>()) {
    d_->nativeHandle = nativeHandle;
}

SocketWatcher::~SocketWatcher() {
    try {
        stopWatching();
    } catch (...) {
        utils::event_loop::detail::write_current_exception("SocketWatcher::stopWatching");
    }
}

int SocketWatcher::events() const {
    return d_->events;
}

int SocketWatcher::nativeHandle() const {
    return d_->nativeHandle;
}

bool SocketWatcher::isWatching() const {
    return d_->handle != nullptr;
}

bool SocketWatcher::changesInPlace() const {
    const pimpl::UvPollHandle* poll = pimpl::in_place(*d_);
    return poll != nullptr && poll->usable() && d_->loop == utils::event_loop::find_event_loop();
}

void SocketWatcher::startWatching(int events) {
    EventLoopDelegate* loop = utils::event_loop::find_event_loop();
    if (loop != nullptr && loop == d_->loop) {
        if (pimpl::UvPollHandle* poll = pimpl::in_place(*d_)) {
            // Going from Readable (1) to Readable | Writable (3), a successful rearm keeps the
            // handle and stores 3; a refused one falls through to a fresh watch.
            if (poll->rearm(events)) {
                d_->events = events;
                return;
            }
        }
    }
    stopWatching();
    if (loop == nullptr) {
        return;
    }
    // Stored before the call because a delegate may read events() while it creates the watch, as
    // the relay's start() does.
    d_->events = events;
    d_->loop = loop;
    d_->handle = loop->createSocketWatcher(this);
}

void SocketWatcher::stopWatching() {
    if (!d_->handle) {
        return;
    }
    // Emptied before the cancel, so the watcher already counts as stopped if cancel throws.
    std::unique_ptr<TaskHandle> handle = std::move(d_->handle);
    handle->cancel();
}

}  // namespace zelto
