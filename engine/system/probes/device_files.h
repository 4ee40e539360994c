// system_probes::readDeviceFacts: the device facts of this machine, from
// /proc/cpuinfo, /proc/meminfo, uname, /sys/class/dmi/id, the machine id,
// os-release, CPUID and the locale settings.
#pragma once

#include "engine/system/probes/system_probe.h"

namespace system_probes {

DeviceFacts readDeviceFacts();

}  // namespace system_probes
