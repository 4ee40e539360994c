// Connecting to a host through its resolved addresses, one after another,
// until one answers: the speed test's connection set-up walks the resolver's
// answer this way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/network/socket/ip_address.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network {

// A host's addresses by their position in the resolver's answer.
using ResolvedAddresses = std::map<std::uint32_t, utils::network::IpAddress>;

// Result of a single-address connect that made the connection; any other
// value means it was not made.
inline constexpr std::uint32_t kAddressConnected = 1;

// One connect: address, port, time-out in milliseconds.
using AddressConnect = std::function<utils::async::Task<std::uint32_t>(
    const utils::network::IpAddress&, std::uint32_t, std::uint64_t)>;

// A TCP connect to `address`:`port` within `timeout_ms` (0: no limit of its
// own), closed again at once: kAddressConnected when the peer accepted, 0 when
// it refused, did not answer in time, the port is not one (0 or above 65535)
// or `context` was cancelled.
utils::async::Task<std::uint32_t> connect_socket_address(const utils::network::IpAddress& address,
                                                         std::uint32_t port,
                                                         std::uint64_t timeout_ms,
                                                         utils::event_loop::AsyncContext& context);

// Tries the addresses in key order with `connect` and stops at the first that
// gives kAddressConnected: true then; false when none did or the map is
// empty. An exception of a connect is rethrown to the awaiter. `addresses`
// and `connect` must outlive the task.
utils::async::Task<bool> connect_each_address(const ResolvedAddresses& addresses,
                                              std::uint32_t port, std::uint64_t timeout_ms,
                                              const AddressConnect& connect);

// The same with connect_socket_address under `context`.
utils::async::Task<bool> connect_each_address(const ResolvedAddresses& addresses,
                                              std::uint32_t port, std::uint64_t timeout_ms,
                                              utils::event_loop::AsyncContext& context);

}  // namespace network
