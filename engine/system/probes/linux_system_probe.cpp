/*
 * Answers the scan's questions by handing each to a specialised reader and joining the results
 * where one source is not enough. Link facts combine an rtnetlink lookup with sysfs, and Wi-Fi
 * queries go through the process-wide library, which may be absent. The only state held between
 * calls is the routing socket inside routes_.
 */
#include "engine/system/probes/linux_system_probe.h"

#include <netinet/in.h>

#include <cstring>

#include "engine/network/probes/local_route_probe.h"
#include "engine/system/probes/device_files.h"
#include "engine/system/probes/genl_library.h"
#include "engine/system/probes/interface_addresses.h"
#include "engine/system/probes/nl80211_wifi.h"
#include "engine/system/probes/sysfs_link.h"

namespace system_probes {

void LinuxSystemProbe::prepareScanning() {
    GenlLibrary::process();
}

std::vector<InterfaceAddress> LinuxSystemProbe::interfaceAddresses() {
    return readInterfaceAddresses();
}

bool LinuxSystemProbe::isUsable(const utils::network::IpAddress& local) {
    if (local.is_ipv4()) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Copies the leading four bytes as they stand, in network order; the port stays zero.
        std::memcpy(&address.sin_addr, local.bytes.data(), sizeof(address.sin_addr));
        return detection::network::common::is_available(address);
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    std::memcpy(&address.sin6_addr, local.bytes.data(), sizeof(address.sin6_addr));
    return detection::network::common::is_available(address);
}

std::optional<utils::network::IpAddress> LinuxSystemProbe::defaultGateway(
    std::uint32_t index, utils::network::AddressFamily family) {
    return routes_.defaultGateway(index, family);
}

std::optional<LinkFacts> LinuxSystemProbe::link(const std::string& name) {
    // The kernel lookup comes first and decides whether the interface exists; sysfs alone could
    // not tell, since its missing files only give defaults.
    const std::optional<RouteLink> route = routes_.link(name);
    if (!route) {
        return std::nullopt;
    }
    const SysfsLink sysfs = readSysfsLink(name);
    LinkFacts facts;
    facts.index = route->index;
    // A veth interface has no driver link, so it reports its kind, "veth"; a network card reports
    // its driver, such as "e1000e".
    facts.controller = sysfs.driver.empty() ? route->kind : sysfs.driver;
    facts.wireless = sysfs.wireless;
    facts.speedBitsPerSecond = sysfs.speedBitsPerSecond;
    facts.duplex = sysfs.duplex;
    return facts;
}

bool LinuxSystemProbe::wifiAvailable() {
    return GenlLibrary::process() != nullptr;
}

std::optional<WifiLink> LinuxSystemProbe::wifi(const std::string&, std::uint32_t index) {
    // Checked here as well, so a call made without asking wifiAvailable first gives none. The
    // interface is chosen by index and the name is not used.
    const GenlLibrary* genl = GenlLibrary::process();
    if (genl == nullptr) {
        return std::nullopt;
    }
    return queryWifiLink(*genl, index);
}

DeviceFacts LinuxSystemProbe::device() {
    return readDeviceFacts();
}

}  // namespace system_probes
