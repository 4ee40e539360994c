// device::fillDeviceInfo: describes the machine in the engine's Device record
// once per engine start, on the loop thread, from the probe's device facts:
//
//   cpuCores, cpuModel, cpuFrequency, cpuBrand   /proc/cpuinfo (first processor)
//   kernelType, kernelVersion, cpuArchitecture   uname (aarch64 reads arm64)
//   ram                                          /proc/meminfo MemTotal, bytes
//   hackedDevice                                 vmScore(...) >= 150
//   os, osType, osVersion, osFlavor              os-release NAME (default
//                                                "Linux"), "linux", VERSION_ID,
//                                                VARIANT
//   systemBrand, systemModel, boardBrand,        /sys/class/dmi/id
//   boardModel
//   cpuAesSupport                                CPUID
//   uuid                                         utils::uuid_from_name of the
//                                                machine id; empty without one
//   osLanguage                                   the locale setting's language,
//                                                else the standard locale's,
//                                                else "en"
//
// zeltoBrand, zeltoModel, zeltoHashtag (from the hello reply), osCodeName and
// a field whose source is missing keep their values. Ends with 23000
// DeviceUpdated. Logs on "device.network".
#pragma once

#include "engine/api/info/device_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/system/probes/system_probe.h"

namespace device {

void fillDeviceInfo(event::EventManager& events, zelto::pimpl::Device& device,
                    system_probes::SystemProbe& probe);

}  // namespace device
