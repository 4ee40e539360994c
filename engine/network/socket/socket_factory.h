// network::SocketFactory: makes the socket for a URL scheme (through the
// process-wide creator table, socket_creators.h) and holds a pool of
// connections. Each thread has a default factory (thread_socket_factory), so
// each thread has its own pool; a caller may bring a factory of its own (the
// speed test wraps every socket with a WrappingSocketFactory) and so gets a
// pool of its own. A factory and its pool belong to one loop thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/connection.h"
#include "engine/network/socket/socket_options.h"

namespace network {

class SocketFactory {
public:
    SocketFactory() = default;
    SocketFactory(const SocketFactory&) = delete;
    SocketFactory& operator=(const SocketFactory&) = delete;
    virtual ~SocketFactory();

    // A new socket from the scheme's creator (exact, case-sensitive match),
    // which may fill in the options' port; empty when the scheme has none.
    virtual SocketPtr create_socket(std::string_view scheme,
                                    utils::network::SocketOptions& options);

    // The pooled connection for `key` that a request of `family` may use, or
    // null. An exact (key, family) entry comes first; an Any request also
    // takes an entry of any family, and a family-restricted request an
    // unrestricted entry whose socket was opened for that family. An idle
    // entry whose probed socket reports Closed is removed on the way. The
    // result may be in use by another exchange.
    Connection* find_connection(std::string_view key, utils::network::AddressFamily family);
    // The entry (key, family), made empty (no socket, not in use) when absent.
    Connection& emplace_connection(std::string_view key, utils::network::AddressFamily family);
    // Destroys the entry and its connection.
    void erase_connection(ConnectionPool::iterator node);

    const ConnectionPool& pool() const { return pool_; }
    ConnectionPool& pool() { return pool_; }

private:
    bool usable(Connection& connection, utils::network::AddressFamily entry_family,
                utils::network::AddressFamily family) const;

    ConnectionPool pool_;
};

// A factory that hands every created socket (also an empty one) to a wrapper
// and returns what the wrapper gives. An empty wrapper throws
// std::bad_function_call when a socket is created.
class WrappingSocketFactory : public SocketFactory {
public:
    using Wrapper = std::function<SocketPtr(SocketPtr)>;

    explicit WrappingSocketFactory(Wrapper wrapper) : wrapper_(std::move(wrapper)) {}

    SocketPtr create_socket(std::string_view scheme,
                            utils::network::SocketOptions& options) override;

private:
    Wrapper wrapper_;
};

}  // namespace network
