/*
 * Performs one scan from a single reading of the address list, so the machine's families and the
 * current interface come from the same snapshot. The first usable non-internal address names the
 * interface, and the entries under that name fill its address blocks. The adapter record follows,
 * because its index is needed for the gateways.
 */
#include "engine/system/detection/interface_scan.h"

#include <optional>
#include <string>

#include "engine/network/socket/address_family.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/detection/interface_record.h"

namespace detection::network {

namespace {

using system_probes::InterfaceAddress;
using utils::network::IpAddress;

IpAddress zeroAddress(bool ipv4) {
    return ipv4 ? IpAddress::ipv4({}) : IpAddress::ipv6({});
}

// A family keeps its first usable address; until then each address replaces
// the one before.
void takeAddress(std::optional<types::IpInfo>& info, const IpAddress& address,
                 system_probes::SystemProbe& probe) {
    if (info && info->usable) {
        return;
    }
    // The gateway is a placeholder of the right family until the interface index is known.
    info = types::IpInfo{probe.isUsable(address), address, zeroAddress(address.is_ipv4())};
}

void fillGateway(std::optional<types::IpInfo>& info, const std::optional<std::uint32_t>& index,
                 utils::network::AddressFamily family, system_probes::SystemProbe& probe) {
    // A family without an address stays absent rather than gaining a block that holds just a
    // gateway.
    if (!info) {
        return;
    }
    std::optional<IpAddress> gateway;
    if (index) {
        gateway = probe.defaultGateway(*index, family);
    }
    info->gateway = gateway ? *gateway : zeroAddress(family == utils::network::AddressFamily::IPv4);
}

}  // namespace

IpFamilies probeLocalFamilies(const std::vector<InterfaceAddress>& addresses,
                              system_probes::SystemProbe& probe) {
    bool ipv4 = false;
    bool ipv6 = false;
    for (const InterfaceAddress& entry : addresses) {
        if (entry.internal) {
            continue;
        }
        bool& flag = entry.address.is_ipv4() ? ipv4 : ipv6;
        // Once a family has a usable address, the probe is not asked about further ones of that
        // family.
        if (!flag) {
            flag = probe.isUsable(entry.address);
        }
    }
    return familiesFromFlags(ipv4, ipv6);
}

// Reads a fresh address list, independent of any scan.
IpFamilies checkLocalIpFamilies(system_probes::SystemProbe& probe) {
    return probeLocalFamilies(probe.interfaceAddresses(), probe);
}

ScanResult scanInterfaces(system_probes::SystemProbe& probe) {
    logging::loggers::detection_network()->debug("start scanning interfaces");
    const std::vector<InterfaceAddress> addresses = probe.interfaceAddresses();

    ScanResult result;
    result.localIpFamilies = probeLocalFamilies(addresses, probe);

    // Points into the address list, which stays unchanged for the rest of the scan. List order
    // decides between several usable interfaces.
    const InterfaceAddress* chosen = nullptr;
    for (const InterfaceAddress& entry : addresses) {
        if (!entry.internal && probe.isUsable(entry.address)) {
            chosen = &entry;
            break;
        }
    }
    // The result still carries the local families, with no interface and no default families.
    if (chosen == nullptr) {
        return result;
    }

    CurrentInterface current;
    current.name = chosen->name;
    // Starts again from the front, since entries of the same interface may precede the chosen one.
    // With an unusable IPv6 address followed by a usable one, the second ends up in the block. The
    // MAC address is that of the last matching entry.
    for (const InterfaceAddress& entry : addresses) {
        if (entry.name != current.name) {
            continue;
        }
        takeAddress(entry.address.is_ipv4() ? current.ipV4 : current.ipV6, entry.address, probe);
        current.macAddress = entry.mac;
    }

    NicRecord record = buildInterfaceRecord(current.name, probe);
    // Moves just the adapter facts out; the index in the record is still read by the two calls
    // below.
    current.nic = std::move(record.nic);
    fillGateway(current.ipV4, record.interfaceIndex, utils::network::AddressFamily::IPv4, probe);
    fillGateway(current.ipV6, record.interfaceIndex, utils::network::AddressFamily::IPv6, probe);

    // A block alone is not enough: a usable IPv4 address beside an unusable IPv6 one gives IPv4,
    // not both. This has to be read before the interface is moved into the result.
    result.defaultInterfaceIpFamilies = familiesFromFlags(current.ipV4 && current.ipV4->usable,
                                                          current.ipV6 && current.ipV6->usable);
    result.currentInterface = std::move(current);
    return result;
}

}  // namespace detection::network
