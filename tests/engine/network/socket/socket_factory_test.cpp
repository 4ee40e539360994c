/*
 * Exercises how sockets are created by scheme and how connections are pooled, without any network
 * traffic. A scheme picks a registered creator, which may fill in the port of the options it is
 * given; a wrapping factory passes the result through a function of its own. Pool entries are
 * found by text and address family, get a stub socket by hand, and are held through a claim whose
 * end or drop decides whether the entry stays. The creator registry outlives a single factory, so
 * tests that create sockets by scheme first make sure the default creators are there.
 */
#include "engine/network/socket/socket_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/socket/forwarding_socket.h"
#include "engine/network/socket/socket_creators.h"
#include "engine/network/socket/tcp_socket.h"
#include "engine/network/tls/ssl_socket.h"

namespace {

using network::BaseSocket;
using network::Connection;
using network::ConnectionClaim;
using network::PoolKey;
using network::SocketFactory;
using network::SocketPtr;
using utils::network::AddressFamily;

constexpr AddressFamily kAny = AddressFamily::Any;
constexpr AddressFamily kIpv4 = AddressFamily::IPv4;
constexpr AddressFamily kIpv6 = AddressFamily::IPv6;

// With no port given, the creator has to supply the scheme's default.
utils::network::SocketOptions loopback_options(std::optional<std::uint16_t> port) {
    utils::network::SocketOptions options;
    options.address = utils::network::IpAddress::ipv4({127, 0, 0, 1});
    options.port = port;
    return options;
}

TEST(SocketCreators, SchemesAndDefaultPorts) {
    network::ensure_default_socket_creators();
    struct Case {
        const char* scheme;
        std::optional<std::uint16_t> port;
        bool created;
        std::optional<std::uint16_t> port_after;
    };
    // A missing port is written back into the options: "http" without one leaves 80 there, while
    // 8080 stays as it was. Schemes match by exact case, so "HTTP" gives no socket and leaves the
    // port empty.
    const Case cases[] = {
        {"http", std::nullopt, true, 80},
        {"http", 8080, true, 8080},
        {"https", std::nullopt, true, 443},
        {"https", 8443, true, 8443},
        {"HTTP", std::nullopt, false, std::nullopt},
        {"ftp", std::nullopt, false, std::nullopt},
        {"", std::nullopt, false, std::nullopt},
    };
    SocketFactory factory;
    for (const Case& c : cases) {
        // Fresh options for each row, since create_socket changes them and a port filled in
        // earlier would hide the next default.
        utils::network::SocketOptions options = loopback_options(c.port);
        SocketPtr socket = factory.create_socket(c.scheme, options);
        EXPECT_EQ(socket != nullptr, c.created) << c.scheme;
        EXPECT_EQ(options.port, c.port_after) << c.scheme;
    }
    utils::network::SocketOptions options = loopback_options(std::nullopt);
    EXPECT_NE(dynamic_cast<network::TCPSocket*>(factory.create_socket("http", options).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<network::SSLSocket*>(factory.create_socket("https", options).get()),
              nullptr);
}

TEST(SocketCreators, FirstRegistrationStays) {
    network::ensure_default_socket_creators();
    bool replaced_called = false;
    // The lambda refers to a local variable, so a registry that kept it would call into a dead
    // stack frame in later tests. The existing "http" creator has to win.
    network::register_socket_creator("http", [&](utils::network::SocketOptions&) {
        replaced_called = true;
        return SocketPtr();
    });
    network::ensure_default_socket_creators();
    utils::network::SocketOptions options = loopback_options(std::nullopt);
    EXPECT_NE(SocketFactory().create_socket("http", options), nullptr);
    EXPECT_FALSE(replaced_called);
}

TEST(WrappingSocketFactory, WrapsEverySocketEvenAnEmptyOne) {
    network::ensure_default_socket_creators();
    std::vector<bool> seen;
    // Records for each call whether the wrapper was given a socket. "http" adds true and the
    // unknown "gopher" adds false, so the wrapper must cope with null itself.
    network::WrappingSocketFactory factory([&](SocketPtr socket) -> SocketPtr {
        seen.push_back(socket != nullptr);
        return socket ? std::make_shared<network::ForwardingSocket>(std::move(socket)) : nullptr;
    });
    utils::network::SocketOptions options = loopback_options(std::nullopt);
    SocketPtr wrapped = factory.create_socket("http", options);
    EXPECT_NE(dynamic_cast<network::ForwardingSocket*>(wrapped.get()), nullptr);
    EXPECT_EQ(factory.create_socket("gopher", options), nullptr);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // An empty wrapper function is accepted at construction and throws only when a socket is
    // created.
    network::WrappingSocketFactory empty({});
    EXPECT_THROW(empty.create_socket("http", options), std::bad_function_call);
}

TEST(SocketFactory, EachThreadHasItsOwnFactory) {
    SocketFactory* here = network::thread_socket_factory();
    SocketFactory* there = nullptr;
    // The join comes before the comparison, so the pointer is written by then. It belongs to a
    // thread that has ended and may only be compared, not dereferenced.
    std::thread([&] { there = network::thread_socket_factory(); }).join();
    EXPECT_EQ(here, network::thread_socket_factory());
    EXPECT_NE(here, there);
    // Default-constructed options pick up the factory of the thread that builds them.
    EXPECT_EQ(utils::network::SocketOptions().factory, here);
}

TEST(ConnectionPool, KeyOrderingIsStrictWeak) {
    // Any is an ordinary value, not a wildcard: entries of every family
    // for one text coexist and each is found again by its own key.
    const std::vector<PoolKey> keys = {{"http://a", kAny},
                                       {"http://a", kIpv4},
                                       {"http://a", kIpv6},
                                       {"http://a:80", kAny},
                                       {"http://b", kIpv4}};
    for (const PoolKey& a : keys) {
        EXPECT_FALSE(a < a);
        for (const PoolKey& b : keys) {
            if (&a != &b) {
                EXPECT_NE(a < b, b < a) << a.text << "/" << std::to_underlying(a.family) << " vs "
                                        << b.text << "/" << std::to_underlying(b.family);
            }
        }
    }
    SocketFactory factory;
    for (const PoolKey& key : keys) {
        factory.emplace_connection(key.text, key.family);
    }
    EXPECT_EQ(factory.pool().size(), keys.size());
    // Emplacing an existing key returns the entry already there, so the size stays at five after
    // this second pass.
    for (const PoolKey& key : keys) {
        Connection& again = factory.emplace_connection(key.text, key.family);
        EXPECT_EQ(again.pool_node.value()->first, key);
        EXPECT_EQ(again.pool, &factory);
    }
    EXPECT_EQ(factory.pool().size(), keys.size());
}

// A socket that is never closed, for pool entries.
class IdleSocket : public BaseSocket {
public:
    State state(bool) override { return State::Open; }
    OperationResult connect() override { return OperationResult::Done; }
    OperationResult handshake() override { return OperationResult::Done; }
    OperationResult close() override { return OperationResult::Done; }
    bool shutdown(int) override { return true; }
    OperationResult write(const std::byte*, std::size_t&) override { return OperationResult::Done; }
    OperationResult read(std::byte*, std::size_t&) override { return OperationResult::Done; }
    int handle() override { return -1; }
};

// Reports Closed whether or not the caller asks for a probe, so the pool sees a dead entry however
// it checks.
class ClosedSocket : public IdleSocket {
public:
    State state(bool) override { return State::Closed; }
};

TEST(ConnectionPool, WhichFamiliesShareAConnection) {
    struct Case {
        const char* name;
        AddressFamily entry_family;
        AddressFamily peer_family;  // family of the address the entry connected to
        AddressFamily requested;
        bool shared;
    };
    // An entry made for Any is judged by the family it really connected over: with an IPv4 peer it
    // serves an IPv4 request but not an IPv6 one. A request for Any takes either family.
    const Case cases[] = {
        {"same family", kIpv4, kIpv4, kIpv4, true},
        {"any request takes an IPv4 entry", kIpv4, kIpv4, kAny, true},
        {"any request takes an IPv6 entry", kIpv6, kIpv6, kAny, true},
        {"IPv4 request takes an unrestricted entry over IPv4", kAny, kIpv4, kIpv4, true},
        {"IPv6 request refuses an unrestricted entry over IPv4", kAny, kIpv4, kIpv6, false},
        {"IPv4 request refuses an IPv6 entry", kIpv6, kIpv6, kIpv4, false},
    };
    for (const Case& c : cases) {
        // A new factory for each row leaves a single candidate, so the result depends on that
        // row's families alone.
        SocketFactory factory;
        Connection& entry = factory.emplace_connection("https://h", c.entry_family);
        entry.socket = std::make_shared<IdleSocket>();
        // Nothing connects here, so the family a real connect would have found is set by hand.
        entry.peer_family = c.peer_family;
        Connection* found = factory.find_connection("https://h", c.requested);
        EXPECT_EQ(found == &entry, c.shared) << c.name;
        EXPECT_EQ(factory.find_connection("https://h:443", c.requested), nullptr) << c.name;
    }
}

TEST(ConnectionPool, PrefersAnIdleEntryAndRemovesClosedOnes) {
    SocketFactory factory;
    Connection& busy = factory.emplace_connection("http://h", kIpv4);
    busy.socket = std::make_shared<IdleSocket>();
    // The claim is declared after the factory and so ends before it, while the pool entry it
    // releases still exists.
    ConnectionClaim claim(busy);
    Connection& idle = factory.emplace_connection("http://h", kAny);
    idle.socket = std::make_shared<IdleSocket>();
    idle.peer_family = kIpv4;
    // The busy entry has exactly the requested key, yet the unclaimed one made for Any is chosen
    // because its peer is IPv4.
    EXPECT_EQ(factory.find_connection("http://h", kIpv4), &idle);

    Connection& closed = factory.emplace_connection("http://c", kAny);
    closed.socket = std::make_shared<ClosedSocket>();
    // The lookup itself erases the closed entry, so the reference `closed` must not be used after
    // this line. The two left are `busy` and `idle`.
    EXPECT_EQ(factory.find_connection("http://c", kAny), nullptr);
    EXPECT_EQ(factory.pool().size(), 2u) << "the closed entry left the pool";
}

TEST(Connection, ReleaseAndDropFollowTheClaim) {
    SocketFactory factory;
    {
        // Released without ever getting a socket: the entry leaves the pool.
        ConnectionClaim claim(factory.emplace_connection("http://a", kAny));
    }
    EXPECT_TRUE(factory.pool().empty());

    Connection& kept = factory.emplace_connection("http://a", kAny);
    kept.socket = std::make_shared<IdleSocket>();
    {
        ConnectionClaim claim(kept);
        ASSERT_NE(kept.in_use, nullptr);
        // in_use points at the claim's own pointer to the connection, which is how a drop can
        // reach the holder and clear it.
        EXPECT_EQ(*kept.in_use, &kept);
    }
    // With a socket present, release only clears in_use and the entry stays for reuse.
    EXPECT_EQ(kept.in_use, nullptr);
    EXPECT_EQ(factory.pool().size(), 1u);

    ConnectionClaim claim(kept);
    // Dropping a pooled connection removes its entry, so `kept` must not be touched afterwards;
    // only the claim and the pool are checked.
    kept.drop();
    EXPECT_EQ(claim.get(), nullptr) << "a drop clears the holder";
    EXPECT_TRUE(factory.pool().empty());

    // This connection belongs to no pool, so a drop has no entry to erase and only clears the
    // claim.
    Connection temporary(std::make_shared<IdleSocket>());
    ConnectionClaim temporary_claim(temporary);
    temporary.drop();
    EXPECT_EQ(temporary_claim.get(), nullptr);
    EXPECT_NE(temporary.socket, nullptr) << "a temporary connection keeps its socket until it ends";
}

}  // namespace
