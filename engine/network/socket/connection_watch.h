// network::ConnectionWatch: the one readiness watch of a connection's socket,
// made at the connection's first wait and closed with the connection, before
// its socket. On the engine's own loop it stays armed between waits, so that
// the waits of a connection's exchanges (a request's writes, its response's
// reads, the next request) change its bits only when they differ and make
// and close no watch; a host's watch (which changes by being made anew) is
// stopped once each wait is over, as the host's delegate expects.
//
// Reports go to the attached awaiter. One that comes while none is attached
// stops the watch: the poll is level-triggered and would report again at
// every turn of the loop (an idle pooled connection the peer closed).
// Loop-thread only.
#pragma once

#include "engine/runtime/event_loop/socket_watcher.h"

namespace network {

class BaseSocket;
class SocketAwaiter;

class ConnectionWatch final : public zelto::SocketWatcher {
public:
    // Watches `socket`'s handle; `socket` only tells whether the watch is
    // still the one of the connection's socket (watches()).
    ConnectionWatch(const BaseSocket* socket, int handle)
        : zelto::SocketWatcher(handle), socket_(socket) {}
    ~ConnectionWatch() override;

    bool watches(const BaseSocket* socket, int handle) const {
        return socket == socket_ && handle == nativeHandle();
    }

    // Reports go to `waiter`, watched for `events`, until it detaches.
    void attach(SocketAwaiter& waiter, int events);
    // The waiter's waits are over; a host's watch stops.
    void detach(const SocketAwaiter& waiter);

    void onEvents(int events) override;

private:
    const BaseSocket* socket_;
    SocketAwaiter* waiter_ = nullptr;
};

}  // namespace network
