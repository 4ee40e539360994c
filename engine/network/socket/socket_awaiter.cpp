/*
 * Ties a coroutine's waits to the readiness watch its connection owns. watch_for creates or reuses
 * that watch and attaches to it; reports return through onEvents, which completes the wait with a
 * reason. The pointer kept here is borrowed, so the watch's destruction clears it through
 * watch_gone.
 */
#include "engine/network/socket/socket_awaiter.h"

#include <memory>

#include "engine/network/socket/connection_watch.h"

namespace network {

SocketAwaiter::SocketAwaiter(utils::event_loop::AsyncContext* parent, Connection& connection,
                             int events)
    : ReasonAwaiter(parent),
      connection(&connection),
      last_yield(std::chrono::steady_clock::now()),
      mask_(events) {}

SocketAwaiter::~SocketAwaiter() {
    if (watch_ != nullptr) {
        watch_->detach(*this);
    }
}

void SocketAwaiter::onEvents(int events) {
    complete(events == zelto::SocketWatcher::Error ? utils::event_loop::ResumeReason::Error
                                                   : utils::event_loop::ResumeReason::Ok);
}

void SocketAwaiter::watch_for(int wanted) {
    // Mask 7 with wanted 2 gives 2, then 6 once the exception bit is added back.
    int bits = wanted & mask_ & ~zelto::SocketWatcher::Error;
    if (bits == 0) {
        bits = mask_;
    }
    bits |= mask_ & zelto::SocketWatcher::Error;
    BaseSocket* socket = connection != nullptr ? connection->socket.get() : nullptr;
    const int handle = socket != nullptr ? socket->handle() : -1;
    if (handle < 0) {
        return;
    }
    std::unique_ptr<ConnectionWatch>& watch = connection->watch;
    if (!watch || !watch->watches(socket, handle)) {
        // Not the watch of this socket (one put in place of the watched one).
        watch.reset();
        watch = std::make_unique<ConnectionWatch>(socket, handle);
    }
    // Set after the reset, which can clear it through watch_gone.
    watch_ = watch.get();
    watch_->attach(*this, bits);
}

bool SocketAwaiter::isWatching() const {
    return watch_ != nullptr && watch_->isWatching();
}

void SocketAwaiter::stopWatching() {
    if (ConnectionWatch* watch = std::exchange(watch_, nullptr)) {
        // detach alone leaves a watch that changes in place armed, so it is stopped explicitly
        // first.
        watch->stopWatching();
        watch->detach(*this);
    }
}

}  // namespace network
