// system_probes::SystemProbe: everything the interface scan and the device
// fill ask of the machine, behind one small interface, so that tests feed
// scripted machines and the engine reads the real one (LinuxSystemProbe).
//
// The probe reports raw facts; the rules that turn them into records (which
// interface carries the traffic, Wi-Fi texts, link speeds, the device record,
// the VM verdict) live with the scan and the device fill. A probe never
// fails: a fact it cannot read comes back empty, zero or absent.
//
// One probe object is used by one thread at a time (the scanning thread while
// detection runs); it may keep sockets or handles between calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/network/socket/ip_address.h"

namespace system_probes {

using MacAddress = std::array<std::uint8_t, 6>;

// One IPv4 or IPv6 address of an interface that is up and running.
struct InterfaceAddress {
    std::string name;       // the interface name ("eth0"): adapters are keyed by it
    bool internal = false;  // a loopback interface
    utils::network::IpAddress address;
    MacAddress mac{};  // the interface's physical address; zero when it has none
};

// What the link layer says of an interface.
struct LinkFacts {
    std::uint32_t index = 0;
    std::string controller;  // the driver ("e1000e", "iwlwifi") or the link kind ("veth")
    bool wireless = false;   // an 802.11 interface
    std::uint64_t speedBitsPerSecond = 0;  // 0 when the driver does not say
    int duplex = 0;                        // 0 unknown, 1 half, 2 full
};

// The association of a wireless interface, in the terms the record rules
// expect: a quality of 0 to 100 and a WLAN PHY type number.
struct WifiLink {
    bool connected = false;  // false: every other field is empty
    std::string ssid;        // raw bytes, as broadcast
    MacAddress bssid{};
    std::uint8_t signalQuality = 0;  // 0..100
    int phyType = 0;  // 10 HE, 8 VHT, 7 HT, 6 ERP, 5 HR-DSSS, 4 OFDM, 2 DSSS, 1 FHSS, 0 unknown
    std::uint64_t rxBitsPerSecond = 0;  // current receive rate; 0 when unknown
    std::uint64_t txBitsPerSecond = 0;  // current transmit rate; 0 when unknown
};

// The raw texts and values the device record is made from. Texts are the
// files' contents as read (empty when missing); DMI strings are trimmed.
struct DeviceFacts {
    std::string cpuInfo;    // /proc/cpuinfo
    std::string memInfo;    // /proc/meminfo
    std::string osRelease;  // os-release
    std::string machineId;  // the machine id, trimmed; empty when there is none

    std::string kernelName;     // uname sysname
    std::string kernelRelease;  // uname release
    std::string machine;        // uname machine ("x86_64", "aarch64")

    std::string dmiSystemVendor;
    std::string dmiProductName;
    std::string dmiBoardVendor;
    std::string dmiBoardName;

    bool cpuAes = false;           // CPUID leaf 1, ECX bit 25
    bool cpuHypervisor = false;    // CPUID leaf 1, ECX bit 31
    std::string hypervisorVendor;  // CPUID leaf 0x40000000, NULs stripped

    std::string localeSetting;       // the first set of LC_ALL, LC_MESSAGES, LANG
    std::string standardLocaleName;  // the name of the standard library's user locale
};

class SystemProbe {
public:
    virtual ~SystemProbe() = default;

    // Called once on the scanning thread before its first scan: loads what
    // the Wi-Fi queries need.
    virtual void prepareScanning() {}

    // Interfaces and routes.
    // The IPv4 and IPv6 addresses of the interfaces that are up, in the
    // system's order.
    virtual std::vector<InterfaceAddress> interfaceAddresses() = 0;
    // True when `local` is the source address the system picks to reach the
    // internet over its family.
    virtual bool isUsable(const utils::network::IpAddress& local) = 0;
    // Next hop of the first default route through the interface of `index`,
    // for IPv4 or IPv6; the zero address of the family for a default route
    // without a gateway; none without a default route or when the table
    // cannot be read.
    virtual std::optional<utils::network::IpAddress> defaultGateway(
        std::uint32_t index, utils::network::AddressFamily family) = 0;

    // Link facts; none when the system knows no such interface.
    virtual std::optional<LinkFacts> link(const std::string& name) = 0;

    // Wi-Fi. False when the Wi-Fi library is missing: then no wireless
    // interface gets Wi-Fi facts.
    virtual bool wifiAvailable() = 0;
    // None when the query failed.
    virtual std::optional<WifiLink> wifi(const std::string& name, std::uint32_t index) = 0;

    // Device facts, VM evidence among them.
    virtual DeviceFacts device() = 0;
};

}  // namespace system_probes
