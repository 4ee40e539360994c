// The real probe on this machine, checked against what /proc says of the
// routing table.
#include "engine/system/probes/linux_system_probe.h"

#include <gtest/gtest.h>
#include <net/if.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/system/detection/interface_scan.h"
#include "engine/system/detection/network_records.h"
#include "engine/system/probes/genl_library.h"
#include "engine/system/probes/interface_addresses.h"
#include "engine/system/probes/nl80211_wifi.h"
#include "engine/system/probes/route_netlink.h"

namespace {

using utils::network::IpAddress;

// Runs the probe on the host's real network and compares its answers with a second reading of the
// kernel's routing tables under /proc. Two parsers each yield the first default route that is up,
// as interface name and gateway, or nothing. The scan is then expected to choose the interface of
// the IPv4 route, or that of the IPv6 route when there is no IPv4 one; a machine with neither
// skips that test. Where a link with known properties is needed, the loopback interface serves, so
// those results do not depend on how the host is connected.
struct DefaultRoute {
    std::string interface;
    IpAddress gateway;
};

// The kernel's RTF_UP bit. Both tables print their flags in hexadecimal, hence the base 16 where
// they are parsed.
constexpr unsigned route_up = 0x1;

// The first IPv4 default route of /proc/net/route.
std::optional<DefaultRoute> procDefaultRouteV4() {
    std::ifstream table("/proc/net/route");
    std::string line;
    std::getline(table, line);  // header
    // A table that cannot be opened ends the loop at once and counts as having no default route.
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refs, use, metric, mask;
        fields >> name >> destination >> gateway >> flags >> refs >> use >> metric >> mask;
        if (destination != "00000000" || mask != "00000000" ||
            (std::stoul(flags, nullptr, 16) & route_up) == 0) {
            continue;
        }
        // The kernel prints the address as a host-order number.
        const std::uint32_t value = static_cast<std::uint32_t>(std::stoul(gateway, nullptr, 16));
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &value, bytes.size());
        return DefaultRoute{name, IpAddress::ipv4(bytes)};
    }
    return std::nullopt;
}

// The first IPv6 default route of /proc/net/ipv6_route.
std::optional<DefaultRoute> procDefaultRouteV6() {
    std::ifstream table("/proc/net/ipv6_route");
    std::string line;
    // This table has no header line, so the first line read is already a route.
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, hop, metric, refs, use, flags, name;
        fields >> destination >> length >> source >> sourceLength >> hop >> metric >> refs >> use >>
            flags >> name;
        // Length 00 is the prefix ::/0. The flag test also drops the kernel's placeholder ::/0
        // entry on lo, which is not marked as up.
        if (destination != std::string(32, '0') || length != "00" ||
            (std::stoul(flags, nullptr, 16) & route_up) == 0) {
            continue;
        }
        std::array<std::uint8_t, 16> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The next hop is 32 hex digits without colons, already in network order. Byte i comes
            // from the digits at 2i and 2i + 1, so "fe80..." starts with 0xfe and 0x80.
            bytes[i] = static_cast<std::uint8_t>(std::stoul(hop.substr(2 * i, 2), nullptr, 16));
        }
        return DefaultRoute{name, IpAddress::ipv6(bytes)};
    }
    return std::nullopt;
}

TEST(LinuxSystemProbeTest, TheScanFindsAndTypesTheDefaultInterface) {
    const std::optional<DefaultRoute> v4 = procDefaultRouteV4();
    const std::optional<DefaultRoute> v6 = procDefaultRouteV6();
    if (!v4 && !v6) {
        GTEST_SKIP() << "this machine has no default route";
    }
    system_probes::LinuxSystemProbe probe;
    const detection::network::ScanResult scan = detection::network::scanInterfaces(probe);
    ASSERT_TRUE(scan.currentInterface);
    const detection::network::CurrentInterface& current = *scan.currentInterface;
    EXPECT_EQ(current.name, v4 ? v4->interface : v6->interface);
    EXPECT_TRUE(current.nic.type == 1 || current.nic.type == 2) << current.nic.type;
    EXPECT_EQ(current.nic.name, current.name);
    EXPECT_TRUE(scan.defaultInterfaceIpFamilies.has_value());
    EXPECT_TRUE(scan.localIpFamilies.has_value());
    // Gateways are comparable only if the scan chose the interface this route names, as a host can
    // route the two families over different links.
    if (v4 && v4->interface == current.name) {
        ASSERT_TRUE(current.ipV4);
        EXPECT_TRUE(current.ipV4->usable);
        EXPECT_EQ(current.ipV4->gateway, v4->gateway);
    }
    // A usable IPv6 address is a condition here, not an expectation as for IPv4: a route alone
    // does not guarantee one.
    if (v6 && v6->interface == current.name && current.ipV6 && current.ipV6->usable) {
        EXPECT_EQ(current.ipV6->gateway, v6->gateway);
    }

    zelto::pimpl::Network record;
    detection::network::toNetworkRecords(record, current);
    EXPECT_TRUE(record.type == zelto::NetworkInterfaceType::Ethernet ||
                record.type == zelto::NetworkInterfaceType::Wifi);
    // Six bytes of two hex digits each and five separators: 12 + 5 = 17.
    EXPECT_EQ(record.macAddress.size(), 17u);
}

TEST(LinuxSystemProbeTest, LoopbackIsListedAsInternal) {
    bool loopback = false;
    for (const system_probes::InterfaceAddress& entry : system_probes::readInterfaceAddresses()) {
        if (entry.address == IpAddress::ipv4({127, 0, 0, 1})) {
            loopback = true;
            EXPECT_TRUE(entry.internal);
        }
    }
    // Without this check an empty address list would pass, because the expectation inside the loop
    // would never run.
    EXPECT_TRUE(loopback);
}

TEST(LinuxSystemProbeTest, LinksAreFoundByName) {
    system_probes::RouteNetlink routes;
    const auto lo = routes.link("lo");
    ASSERT_TRUE(lo);
    EXPECT_EQ(lo->index, ::if_nametoindex("lo"));
    // The name fits the kernel's limit of 15 characters, so the lookup fails because the link does
    // not exist and not because the name is too long.
    EXPECT_FALSE(routes.link("zelto-none0"));
    // The loopback interface carries no default route of either family.
    EXPECT_FALSE(routes.defaultGateway(lo->index, utils::network::AddressFamily::IPv4));
    EXPECT_FALSE(routes.defaultGateway(lo->index, utils::network::AddressFamily::IPv6));

    system_probes::LinuxSystemProbe probe;
    const auto facts = probe.link("lo");
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->wireless);
}

TEST(LinuxSystemProbeTest, AMissingWifiLibraryIsTolerated) {
    EXPECT_EQ(system_probes::GenlLibrary::open("libzelto-absent-genl.so.0"), nullptr);
}

TEST(LinuxSystemProbeTest, AWiredInterfaceHasNoAssociation) {
    const system_probes::GenlLibrary* genl = system_probes::GenlLibrary::process();
    if (genl == nullptr) {
        GTEST_SKIP() << "libnl-genl is not installed";
    }
    const auto link = system_probes::queryWifiLink(*genl, ::if_nametoindex("lo"));
    // Either answer will do for lo: no result, or a result that reports no connection.
    if (link) {
        EXPECT_FALSE(link->connected);
    }
}

}  // namespace
