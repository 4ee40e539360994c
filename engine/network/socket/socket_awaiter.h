// network::SocketAwaiter: what a coroutine waits on between two non-blocking
// operations on one connection. It is a context under the caller's context
// (so a cancel or an expired timed wait of the caller ends the wait with its
// reason) and, from its first wait on, the receiver of the readiness reports
// of the connection's watch (ConnectionWatch).
//
// Readiness, cancels and waits meet in one reason slot (see ReasonAwaiter):
//   empty --readiness (Ok; Error for an exception alone)--> stored
//   empty --cancel by the caller's chain (1, 2)--> stored
//   stored --the next wait takes it at once--> empty
// A readiness that arrives while nobody waits is kept for the next wait.
// The watch is used from the first wait (watch_for), not from the awaiter:
// a write or read that never blocks (a request that fits the socket's
// buffer, a reply already there) costs the loop nothing.
// Loop-thread only.
#pragma once

#include <chrono>

#include "engine/network/socket/connection.h"
#include "engine/runtime/async/async_awaiter.h"

namespace network {

class ConnectionWatch;

class SocketAwaiter : public utils::event_loop::ReasonAwaiter {
public:
    // Event bits: 6 (write, exception) for writing a request, 5 (read,
    // exception) for reading a response, 7 for connecting and closing.
    SocketAwaiter(utils::event_loop::AsyncContext* parent, Connection& connection, int events);
    SocketAwaiter(const SocketAwaiter&) = delete;
    SocketAwaiter& operator=(const SocketAwaiter&) = delete;
    ~SocketAwaiter() override;

    // A readiness report (zelto::SocketWatcher bits).
    void onEvents(int events);

    // Starts the watch, or narrows it, to the readiness the socket's last
    // WouldBlock waits for (within the bits given at construction); the whole
    // set when the socket cannot tell (0).
    void watch_for(int wanted);
    // Whether this awaiter's watch is armed.
    bool isWatching() const;
    // Ends the watch, before a failed connection and its socket go.
    void stopWatching();
    // The connection's watch is being destroyed, or serves another awaiter.
    void watch_gone() { watch_ = nullptr; }

    // The connection whose socket the operations use; cleared when a failed
    // operation drops it.
    Connection* connection;
    // When the operations last let the loop run other work.
    std::chrono::steady_clock::time_point last_yield;

private:
    int mask_;
    ConnectionWatch* watch_ = nullptr;  // attached from the first wait on
};

}  // namespace network
