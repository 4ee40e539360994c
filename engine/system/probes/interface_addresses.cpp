/*
 * Walks the getifaddrs list twice: the first pass gathers hardware addresses by interface name,
 * the second turns each IPv4 or IPv6 entry into a record and looks its hardware address up. With
 * two passes the result does not depend on whether packet entries come before IP entries.
 */
#include "engine/system/probes/interface_addresses.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace system_probes {

namespace {

struct FreeAddresses {
    void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};

bool isUpAndRunning(const ifaddrs& entry) {
    return (entry.ifa_flags & IFF_UP) != 0 && (entry.ifa_flags & IFF_RUNNING) != 0;
}

}  // namespace

std::vector<InterfaceAddress> readInterfaceAddresses() {
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0) {
        return {};
    }
    // Takes ownership at once, so every path out frees the list; the names and addresses kept
    // below are copies.
    const std::unique_ptr<ifaddrs, FreeAddresses> list(raw);

    // The physical address comes with the interface's packet entry, not with
    // its IP entries.
    std::map<std::string, MacAddress> macs;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) {
            continue;
        }
        const auto& link = *reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // Other lengths, such as the 20 bytes of InfiniBand, do not fit a MacAddress, so such an
        // interface gets no map entry and its addresses keep a zero mac.
        if (link.sll_halen == sizeof(MacAddress)) {
            MacAddress mac{};
            std::copy_n(link.sll_addr, mac.size(), mac.begin());
            macs[entry->ifa_name] = mac;
        }
    }

    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        // Entries without an address do occur and must be skipped before sa_family is read.
        if (entry->ifa_addr == nullptr || !isUpAndRunning(*entry)) {
            continue;
        }
        InterfaceAddress address;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto& v4 = *reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            std::array<std::uint8_t, 4> bytes{};
            std::memcpy(bytes.data(), &v4.sin_addr, bytes.size());
            address.address = utils::network::IpAddress::ipv4(bytes);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto& v6 = *reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            std::array<std::uint8_t, 16> bytes{};
            std::memcpy(bytes.data(), &v6.sin6_addr, bytes.size());
            address.address = utils::network::IpAddress::ipv6(bytes);
        } else {
            // Packet entries end here, as the first pass has already used them.
            continue;
        }
        address.name = entry->ifa_name;
        address.internal = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (const auto mac = macs.find(address.name); mac != macs.end()) {
            address.mac = mac->second;
        }
        addresses.push_back(std::move(address));
    }
    return addresses;
}

}  // namespace system_probes
