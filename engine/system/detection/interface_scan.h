// One look at the machine's interfaces: which interface carries the internet
// traffic, its addresses and gateways, its adapter facts, and which address
// families work. Runs on the scanning thread (and once at engine start for
// the local families); every fact comes from the probe.
#pragma once

#include <vector>

#include "engine/system/detection/detection_types.h"
#include "engine/system/probes/system_probe.h"

namespace detection::network {

// The families over the non-internal addresses of `addresses`: per family the
// first address that the probe finds usable sets its flag; later addresses of
// a family already found are not probed.
IpFamilies probeLocalFamilies(const std::vector<system_probes::InterfaceAddress>& addresses,
                              system_probes::SystemProbe& probe);

// probeLocalFamilies over the machine's current addresses.
IpFamilies checkLocalIpFamilies(system_probes::SystemProbe& probe);

// One scan. The current interface is the one of the first non-internal
// address, in list order, that is usable. Of that interface each family keeps
// its first usable address, or the last one listed when none is usable; the
// gateways come from the default routes of its index (zero addresses without
// one). No usable address: no current interface and no interface families.
ScanResult scanInterfaces(system_probes::SystemProbe& probe);

}  // namespace detection::network
