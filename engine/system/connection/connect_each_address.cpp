/*
 * Tests whether a host can be reached by opening a TCP connection to one address at a time and
 * closing it again. The overload that takes a context wraps the single-address connect in a
 * callable and passes it to the general overload, which holds the loop. Attempts never overlap,
 * and the caller's context is what they share.
 */
#include "engine/system/connection/connect_each_address.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/network/client/step_deadline.h"
#include "engine/network/socket/connection.h"
#include "engine/network/socket/socket_operations.h"
#include "engine/network/socket/tcp_socket.h"

namespace network {

utils::async::Task<std::uint32_t> connect_socket_address(const utils::network::IpAddress& address,
                                                         std::uint32_t port,
                                                         std::uint64_t timeout_ms,
                                                         utils::event_loop::AsyncContext& context) {
    // The range check comes before the narrowing below, where 65537 would turn into port 1. An
    // interrupted context returns before a socket exists, so a walk over many addresses runs out
    // quickly after a cancel.
    if (port == 0 || port > std::numeric_limits<std::uint16_t>::max() ||
        context.interrupt_reason()) {
        co_return 0;
    }
    utils::network::SocketOptions options;
    options.host = address.to_string();
    options.address = address;
    options.port = static_cast<std::uint16_t>(port);
    options.family = address.family();
    auto socket = std::make_shared<TCPSocket>(options);
    if (socket->state(false) == BaseSocket::State::Closed) {
        co_return 0;
    }
    Connection connection(socket);
    // The limit is signed while the parameter is unsigned; without the clamp a value above the
    // signed maximum would turn negative.
    const auto limit = static_cast<std::int64_t>(
        std::min<std::uint64_t>(timeout_ms, std::numeric_limits<std::int64_t>::max()));
    // The connect waits on the deadline's context, not directly on the caller's, so that the limit
    // applies to it.
    http::StepDeadline deadline(&context, limit, true);
    const utils::event_loop::ResumeReason reason =
        co_await connect_socket(connection, options, deadline.context());
    socket->close();
    co_return reason == utils::event_loop::ResumeReason::Ok ? kAddressConnected : 0;
}

utils::async::Task<bool> connect_each_address(const ResolvedAddresses& addresses,
                                              std::uint32_t port, std::uint64_t timeout_ms,
                                              const AddressConnect& connect) {
    // Each attempt gets the full time-out, not a share of it: three silent addresses at 2000 ms
    // can take about 6000 ms.
    for (const auto& [position, address] : addresses) {
        if (co_await connect(address, port, timeout_ms) == kAddressConnected) {
            co_return true;
        }
    }
    co_return false;
}

utils::async::Task<bool> connect_each_address(const ResolvedAddresses& addresses,
                                              std::uint32_t port, std::uint64_t timeout_ms,
                                              utils::event_loop::AsyncContext& context) {
    // The callable lives in this coroutine's frame because the inner task keeps a reference to it.
    // Awaiting that task here, instead of returning it, keeps the callable alive until the walk
    // ends.
    const AddressConnect connect = [&context](const utils::network::IpAddress& address,
                                              std::uint32_t port, std::uint64_t timeout_ms) {
        return connect_socket_address(address, port, timeout_ms, context);
    };
    co_return co_await connect_each_address(addresses, port, timeout_ms, connect);
}

}  // namespace network
