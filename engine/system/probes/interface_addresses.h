// system_probes::readInterfaceAddresses: the machine's IPv4 and IPv6
// addresses (getifaddrs), each with its interface's physical address.
#pragma once

#include <vector>

#include "engine/system/probes/system_probe.h"

namespace system_probes {

// Addresses of interfaces that are up and running, in the system's order.
// Loopback interfaces are marked internal. Empty when the list cannot be read.
std::vector<InterfaceAddress> readInterfaceAddresses();

}  // namespace system_probes
