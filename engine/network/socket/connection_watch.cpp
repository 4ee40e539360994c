#include "engine/network/socket/connection_watch.h"

#include "engine/network/socket/socket_awaiter.h"

namespace network {

ConnectionWatch::~ConnectionWatch() {
    if (waiter_ != nullptr) {
        waiter_->watch_gone();
    }
}

void ConnectionWatch::attach(SocketAwaiter& waiter, int events) {
    // A watch kept from an earlier wait serves only when it is still armed on
    // the current loop (a pooled connection may outlive the loop of its last
    // exchange).
    const bool kept = waiter_ == &waiter || changesInPlace();
    if (waiter_ != nullptr && waiter_ != &waiter) {
        waiter_->watch_gone();  // one waiter at a time: the earlier one hears no more
    }
    waiter_ = &waiter;
    if (!kept || !isWatching() || events != this->events()) {
        startWatching(events);
    }
}

void ConnectionWatch::detach(const SocketAwaiter& waiter) {
    if (waiter_ != &waiter) {
        return;
    }
    waiter_ = nullptr;
    if (!changesInPlace()) {
        stopWatching();
    }
}

void ConnectionWatch::onEvents(int events) {
    // A failed watch may have been stopped by the loop already; a later
    // wait starts it again rather than trusting it.
    if (events == zelto::SocketWatcher::Error || waiter_ == nullptr) {
        stopWatching();
    }
    if (waiter_ != nullptr) {
        // May end the wait and destroy this watch with its connection.
        waiter_->onEvents(events);
    }
}

}  // namespace network
