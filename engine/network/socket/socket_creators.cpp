/*
 * Keeps one table from URL scheme to socket creator and fills it with the two built-in ones. A
 * lookup runs the creator it finds, which completes the caller's options before building the
 * socket from them.
 */
#include "engine/network/socket/socket_creators.h"

#include <memory>

#include "engine/network/socket/tcp_socket.h"
#include "engine/network/tls/ssl_socket.h"

namespace network {

SocketCreatorTable& socket_creators() {
    static SocketCreatorTable table;
    return table;
}

void register_socket_creator(std::string_view scheme, SocketCreator creator) {
    SocketCreatorTable& table = socket_creators();
    std::lock_guard lock(table.mutex);
    // When the scheme is taken, try_emplace leaves the stored creator untouched.
    table.creators.try_emplace(std::string(scheme), std::move(creator));
}

void ensure_default_socket_creators() {
    static std::once_flag once;
    std::call_once(once, [] {
        register_socket_creator("http", create_tcp_socket);
        register_socket_creator("https", create_ssl_socket);
    });
}

SocketPtr create_with_creator(std::string_view scheme, utils::network::SocketOptions& options) {
    SocketCreatorTable& table = socket_creators();
    std::lock_guard lock(table.mutex);
    // The table's transparent hash lets the view be searched without building a string.
    auto it = table.creators.find(scheme);
    if (it == table.creators.end()) {
        return nullptr;
    }
    return it->second(options);
}

SocketPtr create_tcp_socket(utils::network::SocketOptions& options) {
    // Only an absent port is filled in, so an explicit 0 stays. The TCPSocket constructor throws
    // without one.
    if (!options.port) {
        options.port = 80;
    }
    return std::make_shared<TCPSocket>(options);
}

SocketPtr create_ssl_socket(utils::network::SocketOptions& options) {
    if (!options.port) {
        options.port = 443;
    }
    return std::make_shared<SSLSocket>(options);
}

}  // namespace network
