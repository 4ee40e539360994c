#include "engine/network/socket/socket_awaiter.h"

namespace network {

SocketAwaiter::SocketAwaiter(utils::event_loop::AsyncContext* parent, Connection& connection,
                             int events)
    : ReasonAwaiter(parent),
      zelto::SocketWatcher(connection.socket ? connection.socket->handle() : -1),
      connection(&connection),
      last_yield(std::chrono::steady_clock::now()),
      mask_(events) {}

SocketAwaiter::~SocketAwaiter() {
    stopWatching();
}

void SocketAwaiter::onEvents(int events) {
    complete(events == zelto::SocketWatcher::Error ? utils::event_loop::ResumeReason::Error
                                                   : utils::event_loop::ResumeReason::Ok);
}

void SocketAwaiter::watch_for(int wanted) {
    int bits = wanted & mask_ & ~zelto::SocketWatcher::Error;
    if (bits == 0) {
        bits = mask_;
    }
    bits |= mask_ & zelto::SocketWatcher::Error;
    if (nativeHandle() >= 0 && (!isWatching() || bits != events())) {
        startWatching(bits);
    }
}

}  // namespace network
