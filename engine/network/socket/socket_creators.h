// network::socket_creators: the process-wide table from URL scheme to socket
// creator, guarded by one mutex that is held while a creator runs (so a
// creator must not create sockets through a factory itself). After
// ensure_default_socket_creators it holds "http" (plain TCP) and "https"
// (TLS); nothing else is registered by the engine.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/socket_options.h"

namespace network {

using SocketCreator = std::function<SocketPtr(utils::network::SocketOptions&)>;

struct SocketCreatorTable {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::mutex mutex;
    std::unordered_map<std::string, SocketCreator, Hash, std::equal_to<>> creators;
};

// The table, made on first use; lives as long as the process.
SocketCreatorTable& socket_creators();

// Adds a creator unless the scheme already has one (the first one stays).
void register_socket_creator(std::string_view scheme, SocketCreator creator);
// Registers "http" and "https" once per process; later calls change nothing.
void ensure_default_socket_creators();

// Looks the scheme up (exact bytes, case-sensitive) and calls its creator
// under the table's mutex; empty when the scheme has none. An entry with an
// empty creator throws std::bad_function_call (the mutex is released).
SocketPtr create_with_creator(std::string_view scheme, utils::network::SocketOptions& options);

// The "http" creator: sets an absent port to 80, returns a new TCPSocket.
SocketPtr create_tcp_socket(utils::network::SocketOptions& options);
// The "https" creator: sets an absent port to 443, returns a new SSLSocket
// over a TCPSocket of its own.
SocketPtr create_ssl_socket(utils::network::SocketOptions& options);

}  // namespace network
