// Awaitable socket operations: run a non-blocking operation until it
// completes, waiting for readiness whenever it would block; connect a
// connection (TCP connect, then the socket's handshake); close one gracefully.
//
// Results are ResumeReasons: 0 done, 1 cancelled, 2 timed out (the reasons a
// caller's context is cancelled with), 3 socket error. A failed operation (or
// an exception-only readiness event) drops the connection from its pool
// before 3 is returned; a cancel leaves it alone. Time-outs are the callers':
// they run these under a context they cancel.
//
// A run of operations that never has to wait lets the loop serve its other
// work about every 10 ms (a posted yield), so a fast download cannot starve
// the loop's timers and watchers. An interrupt that the caller's context
// chain reports ends the run before its next operation, waiting or not.
// Everything runs on the caller's loop thread.
#pragma once

#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/connection.h"
#include "engine/network/socket/socket_awaiter.h"
#include "engine/network/socket/socket_callback.h"
#include "engine/network/socket/socket_options.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network {

using utils::event_loop::ResumeReason;

// The posted yield comes once this long has passed since the last one.
inline constexpr std::chrono::microseconds socket_yield_interval{10'000};

// Runs `callback` on the awaiter's connection socket until it is done.
utils::async::Task<ResumeReason> perform_socket_operation(SocketAwaiter& awaiter,
                                                          SocketCallback& callback);
// The same with a member operation (&BaseSocket::connect, &BaseSocket::handshake).
utils::async::Task<ResumeReason> perform_socket_operation(
    SocketAwaiter& awaiter, BaseSocket::OperationResult (BaseSocket::*operation)());

// Reads and discards until the peer ends the stream.
utils::async::Task<ResumeReason> drain_socket(SocketAwaiter& awaiter);

// Reports Connecting, connects, reports Connected, then runs the handshake
// (the TLS handshake on a TLS socket).
utils::async::Task<ResumeReason> connect_socket(Connection& connection,
                                                const utils::network::SocketOptions& options,
                                                utils::event_loop::AsyncContext* context);

// Shuts the socket down in direction `how` (a TLS socket drops its session
// first) and drains what the peer still sends until it closes.
utils::async::Task<ResumeReason> shutdown_socket(Connection& connection, int how,
                                                 utils::event_loop::AsyncContext* context);

}  // namespace network
