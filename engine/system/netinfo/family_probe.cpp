/*
 * Builds the fixed set of ports and URLs to probe for one address family, either for a given host
 * or for the host the settings name for that family.
 */
#include "engine/system/netinfo/family_probe.h"

#include "engine/network/socket/address_family.h"
#include "engine/runtime/settings/settings.h"

namespace network {

FamilyProbeTargets FamilyProbeTargets::make(utils::network::AddressFamily family,
                                            const std::string& host) {
    FamilyProbeTargets targets;
    // The combined list repeats the two below, so a port added to one of them must be added here
    // too.
    targets.allPorts = {80, 8080, 8081, 443, 8443};
    targets.httpPorts = {80, 8080, 8081};
    targets.httpsPorts = {443, 8443};
    // No port is put into the URLs; the ports to try are held only in the lists.
    targets.httpUrl = Url("http", host, std::nullopt, "");
    targets.httpsUrl = Url("https", host, std::nullopt, "");
    targets.family = family;
    return targets;
}

FamilyProbeTargets familyProbeTargets(utils::network::AddressFamily family) {
    return FamilyProbeTargets::make(family, family == utils::network::AddressFamily::IPv4
                                                ? settings::probe_host_ipv4()
                                                : settings::probe_host_ipv6());
}

}  // namespace network
