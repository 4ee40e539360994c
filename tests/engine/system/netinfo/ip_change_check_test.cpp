// The configuration replies' "IP" against the public address that netInfo
// gave for its family.
#include "engine/system/netinfo/ip_change_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/web_service/client/service_fixture.h"
#include "support/log_capture.h"

namespace {

using web_service_test::log_lines;

// Gives check_ip_change() a Network with filled or absent family blocks and an address as text,
// then compares the returned flag, the number of callbacks and the logged lines. The flag and the
// callback are separate results: text that does not parse returns true and logs an error, but
// calls nothing back. Each case has its own log capture and Network, so no line or address passes
// from one case to the next.
zelto::pimpl::NetworkIp block(std::string address) {
    zelto::pimpl::NetworkIp ip;
    ip.available = true;
    ip.address = std::move(address);
    return ip;
}

TEST(IpChangeCheckTest, ComparesWithTheKnownAddressOfTheFamily) {
    struct Case {
        const char* name;
        std::optional<std::string> known_v4;
        std::optional<std::string> known_v6;
        std::string ip;
        // The expected return value; notified below is the expected callback, and the two differ
        // for text that is not an address.
        bool changed;
        bool notified;
        std::vector<std::string> info;
        std::vector<std::string> errors;
    };
    // Addresses are compared by value, not by spelling: 2001:0DB8:0000:0000:0000:0000:0000:0001
    // and 2001:db8::1 are the same 128 bits, so neither a callback nor a log line follows.
    const Case cases[] = {
        {"same IPv4", "192.0.2.10", "2001:db8::1", "192.0.2.10", false, false, {}, {}},
        {"other IPv4",
         "192.0.2.10",
         "2001:db8::1",
         "192.0.2.11",
         true,
         true,
         {"IP changed, current: 192.0.2.10, ws: 192.0.2.11"},
         {}},
        {"one IPv6 address, two spellings",
         "192.0.2.10",
         "2001:db8::1",
         "2001:0DB8:0000:0000:0000:0000:0000:0001",
         false,
         false,
         {},
         {}},
        {"the known IPv6 address in a long spelling",
         std::nullopt,
         "2001:0db8:0:0::1",
         "2001:db8::1",
         false,
         false,
         {},
         {}},
        {"other IPv6",
         "192.0.2.10",
         "2001:db8::1",
         "2001:db8::2",
         true,
         true,
         {"IP changed, current: 2001:db8::1, ws: 2001:db8::2"},
         {}},
        {"IPv6 without an IPv6 record",
         "192.0.2.10",
         std::nullopt,
         "2001:db8::1",
         true,
         true,
         {"IP changed, current: none, ws: 2001:db8::1"},
         {}},
        {"IPv4 before any netInfo reply",
         "",
         std::nullopt,
         "192.0.2.10",
         true,
         true,
         {"IP changed, current: none, ws: 192.0.2.10"},
         {}},
        {"garbage",
         "192.0.2.10",
         "2001:db8::1",
         "not an address",
         true,
         false,
         {},
         {"failed to parse IP not an address"}},
        {"empty", "192.0.2.10", "2001:db8::1", "", true, false, {}, {"failed to parse IP "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LogCapture log;
        zelto::pimpl::Network network;
        // An empty string is still a value, so that case gets a block with an empty address; it
        // must be reported as "current: none", just like a block that is absent.
        if (c.known_v4) {
            network.ipV4 = block(*c.known_v4);
        }
        if (c.known_v6) {
            network.ipV6 = block(*c.known_v6);
        }
        int notified = 0;
        EXPECT_EQ(network::check_ip_change(network, c.ip, [&] { ++notified; }), c.changed);
        EXPECT_EQ(notified, c.notified ? 1 : 0);
        // The whole list is compared, so an extra line fails the case as much as a missing one.
        EXPECT_EQ(log_lines("step", "info"), c.info);
        EXPECT_EQ(log_lines("step", "error"), c.errors);
    }
}

TEST(IpChangeCheckTest, ReportsAChangeWithoutACallback) {
    zelto::pimpl::Network network;
    // The Network has no block at all, so the address counts as changed, and the call must return
    // that without a callback to invoke.
    EXPECT_TRUE(network::check_ip_change(network, "192.0.2.10"));
}

}  // namespace
