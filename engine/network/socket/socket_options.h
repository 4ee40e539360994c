// utils::network::SocketOptions: what one connection needs to know before its
// socket exists: where to connect, which address family, the buffer sizes of
// its transfers, the socket factory that makes (and pools) its sockets, and
// the callback that hears its progress. Copies are deep, except the factory,
// which is shared: options point at the factory of the thread that built them
// and are only used on that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/network/socket/event_type.h"
#include "engine/network/socket/ip_address.h"

namespace network {
class SocketFactory;
// The calling thread's socket factory (socket_factory.h).
SocketFactory* thread_socket_factory();
}  // namespace network

namespace utils::network {

inline constexpr std::uint32_t default_buffer_size = 4096;

struct SocketOptions {
    // Name or literal to resolve; also the TLS server name. Filled from the
    // URL before resolution when absent.
    std::optional<std::string> host;
    // Set by resolution unless already present.
    std::optional<IpAddress> address;
    // From the URL, else 80 or 443 by the socket creator.
    std::optional<std::uint16_t> port;
    // Bytes asked for by each read of a response.
    std::uint32_t read_buffer_size = default_buffer_size;
    // Size of each write chunk of a request.
    std::uint32_t write_buffer_size = default_buffer_size;
    // Not owned: makes the sockets and holds the pool of connections.
    ::network::SocketFactory* factory = ::network::thread_socket_factory();
    // Any lets resolution pick either family.
    AddressFamily family = AddressFamily::Any;
    // Never empty by default; a caller that replaces it supplies a callable.
    std::function<void(EventType)> on_event = [](EventType) {};
};

}  // namespace utils::network
