// network::Connection: one client connection, pooled by a socket factory
// (kept alive between requests) or temporary (one exchange only).
//
// Claim protocol, all on the loop thread that owns the pool:
//   idle (in_use null) --an exchange claims it: in_use = &holder--> claimed
//   claimed --release()--> idle, or dropped when it never got a socket
//   any --drop()--> out of the pool: the holder slot is cleared (so the claim
//        is not released again) and the pool entry, with the connection and
//        its socket reference, is destroyed.
// After drop() on a pooled connection the object no longer exists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/network/socket/address_family.h"
#include "engine/network/socket/base_socket.h"
#include "engine/network/socket/connection_watch.h"

namespace network {

class SocketFactory;
class Connection;

// Key of a pool entry: the URL's scheme "://" authority, exactly as written,
// and the address family the options asked for. Ordered by text, then family
// (a strict weak ordering); which families may share a connection is decided
// by SocketFactory::find_connection, not by the ordering.
struct PoolKey {
    std::string text;
    utils::network::AddressFamily family = utils::network::AddressFamily::Any;

    friend auto operator<=>(const PoolKey&, const PoolKey&) = default;
};

// std::less<> lets lookups use a key made of a view.
using ConnectionPool = std::map<PoolKey, Connection, std::less<>>;

class Connection {
public:
    // A temporary connection over a socket, in no pool.
    explicit Connection(SocketPtr socket = nullptr) : socket(std::move(socket)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Ends a claim; a connection that never got a socket leaves its pool.
    void release();
    // Clears the claiming holder's slot and leaves the pool (destroying this
    // connection when it is pooled).
    void drop();

    // The claiming holder's slot while an exchange owns the connection.
    Connection** in_use = nullptr;
    // This connection's entry in its pool, when pooled.
    std::optional<ConnectionPool::iterator> pool_node;
    // The owning factory; null for a temporary connection.
    SocketFactory* pool = nullptr;
    SocketPtr socket;
    // The socket's watch from its first wait on; declared after the socket,
    // so that it is closed before the socket may close its handle.
    std::unique_ptr<ConnectionWatch> watch;
    // The family of the address the socket was opened for (IPv4 or IPv6); Any
    // until then. Lets a request restricted to a family tell whether a connection
    // opened without restriction fits it.
    utils::network::AddressFamily peer_family = utils::network::AddressFamily::Any;
};

// A coroutine's claim on a connection: releases it when the holder ends,
// unless a drop cleared the slot first.
class ConnectionClaim {
public:
    ConnectionClaim() = default;
    explicit ConnectionClaim(Connection& connection) { claim(connection); }
    ConnectionClaim(const ConnectionClaim&) = delete;
    ConnectionClaim& operator=(const ConnectionClaim&) = delete;
    ~ConnectionClaim() { release(); }

    void claim(Connection& connection) {
        release();
        slot_ = &connection;
        connection.in_use = &slot_;
    }
    void release() {
        if (Connection* connection = std::exchange(slot_, nullptr)) {
            connection->release();
        }
    }
    // The claimed connection; null once dropped.
    Connection* get() const { return slot_; }

private:
    Connection* slot_ = nullptr;
};

}  // namespace network
