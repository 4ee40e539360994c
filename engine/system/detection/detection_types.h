// The records of network detection: what one scan finds about the interface
// that carries the internet traffic, and the address families that work.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/network/socket/ip_address.h"

namespace detection::network {

// An optional address family: IPv4 only, IPv6 only, Any for both; none
// means neither works.
using IpFamilies = std::optional<utils::network::AddressFamily>;

// Both -> Any, IPv4 only -> IPv4, IPv6 only -> IPv6, neither -> none.
IpFamilies familiesFromFlags(bool ipv4Usable, bool ipv6Usable);

namespace types {

// One address family of the current interface.
struct IpInfo {
    bool usable = false;  // the address is the system's source towards the internet
    utils::network::IpAddress address;
    // Next hop of the interface's default route of this family; the zero
    // address of the family without one.
    utils::network::IpAddress gateway;

    friend bool operator==(const IpInfo&, const IpInfo&) = default;
};

// Wi-Fi standard index of a link that reports none.
inline constexpr int wifi_standard_unknown = 6;

struct Wifi {
    std::string ssid;
    std::string bssid;            // six lower-case hex pairs joined by ":"
    std::uint32_t frequency = 0;  // never filled: the probe leaves it 0
    std::int16_t signalRssi = 0;
    std::uint8_t signalLevel = 0;          // 0..100
    int standard = wifi_standard_unknown;  // index into wifiStandardName

    friend bool operator==(const Wifi&, const Wifi&) = default;
};

// Adapter facts of the interface.
struct Nic {
    int type = 0;  // 0 no adapter found, 1 Wi-Fi, 2 any other adapter
    std::string controller;
    std::string name;  // the interface name (no network names on this system)
    std::optional<Wifi> wifi;
    std::uint64_t downLinkSpeed = 0;  // Mbit/s
    std::uint64_t upLinkSpeed = 0;    // Mbit/s
    int duplex = 0;                   // 0 unknown, 1 half, 2 full

    friend bool operator==(const Nic&, const Nic&) = default;
};

}  // namespace types

// The adapter facts and the index that the route lookup needs.
struct NicRecord {
    types::Nic nic;
    std::optional<std::uint32_t> interfaceIndex;
};

// The interface that carries the internet traffic. The empty one (no name,
// default Nic, zero MAC, no families) stands for "none".
struct CurrentInterface {
    std::string name;
    types::Nic nic;
    std::array<std::uint8_t, 6> macAddress{};
    std::optional<types::IpInfo> ipV4;
    std::optional<types::IpInfo> ipV6;

    friend bool operator==(const CurrentInterface&, const CurrentInterface&) = default;
};

struct ScanResult {
    std::optional<CurrentInterface> currentInterface;
    IpFamilies localIpFamilies;  // over every non-internal address of the machine
    // Over the current interface's usable addresses; none without an interface.
    IpFamilies defaultInterfaceIpFamilies;
};

}  // namespace detection::network
