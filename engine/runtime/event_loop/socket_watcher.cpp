#include "engine/runtime/event_loop/socket_watcher.h"

#include "engine/runtime/event_loop/error_line.h"
#include "engine/runtime/event_loop/event_loop_delegate.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/task_handle.h"

namespace zelto {

namespace pimpl {

struct SocketWatcher {
    int nativeHandle = -1;
    int events = 0;
    std::unique_ptr<TaskHandle> handle;  // empty while not watching
};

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

void SocketWatcher::startWatching(int events) {
    stopWatching();
    EventLoopDelegate* loop = utils::event_loop::find_event_loop();
    if (loop == nullptr) {
        return;
    }
    d_->events = events;
    d_->handle = loop->createSocketWatcher(this);
}

void SocketWatcher::stopWatching() {
    if (!d_->handle) {
        return;
    }
    std::unique_ptr<TaskHandle> handle = std::move(d_->handle);
    handle->cancel();
}

}  // namespace zelto
