// The local route probe pointed at loopback targets: the system's source
// address for a loopback target is the loopback address itself.
#include "engine/network/probes/local_route_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace {

using detection::network::common::is_available;
using zelto_test::ScopedEnv;

sockaddr_in v4(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

// The port is given in host order and stored in network order. Port and scope default to 0, for
// tests that care only about the address.
sockaddr_in6 v6(const char* text, std::uint16_t port = 0, std::uint32_t scope = 0) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_scope_id = scope;
    ::inet_pton(AF_INET6, text, &address.sin6_addr);
    return address;
}

// Creating an IPv6 socket can succeed on a host without a ::1 address, so the test is whether ::1
// can be bound. Port 0 lets the system choose a free one.
bool has_ipv6_loopback() {
    const int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in6 address = v6("::1");
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

TEST(LocalRouteProbe, IPv4PassesOnlyForTheRoutesSourceAddress) {
    ScopedEnv target("ZELTO_ROUTE_PROBE_IPV4", "127.0.0.1");
    ScopedEnv port("ZELTO_ROUTE_PROBE_PORT", "53");
    EXPECT_TRUE(is_available(v4("127.0.0.1")));
    EXPECT_FALSE(is_available(v4("127.0.0.2")));
    EXPECT_FALSE(is_available(v4("192.0.2.1")));
}

TEST(LocalRouteProbe, IPv6ComparesTheAddressBytesOnly) {
    if (!has_ipv6_loopback()) {
        GTEST_SKIP() << "no IPv6 loopback on this host";
    }
    ScopedEnv target("ZELTO_ROUTE_PROBE_IPV6", "::1");
    ScopedEnv port("ZELTO_ROUTE_PROBE_PORT", "53");
    EXPECT_TRUE(is_available(v6("::1")));
    // Port 4711 and scope 3 differ from the line above, yet the answer stays true.
    EXPECT_TRUE(is_available(v6("::1", 4711, 3))) << "port and scope are not compared";
    EXPECT_FALSE(is_available(v6("2001:db8::1")));
}

TEST(LocalRouteProbe, UnusableTargetsAnswerFalse) {
    struct Case {
        const char* address;
        const char* port;
    };
    // Each case spoils one setting: the address, the port number, the port's text or the address
    // family.
    for (const Case& c : {Case{"not-an-address", "53"}, Case{"127.0.0.1", "0"},
                          Case{"127.0.0.1", "port"}, Case{"::1", "53"}}) {
        SCOPED_TRACE(std::string(c.address) + " port " + c.port);
        // "::1" as the IPv4 target is not an IPv4 address.
        ScopedEnv target("ZELTO_ROUTE_PROBE_IPV4", c.address);
        ScopedEnv port("ZELTO_ROUTE_PROBE_PORT", c.port);
        // This address passes when the target is usable, so a false answer here comes from the
        // target alone.
        EXPECT_FALSE(is_available(v4("127.0.0.1")));
    }
}

}  // namespace
