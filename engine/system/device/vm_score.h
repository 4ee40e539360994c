// How strongly the device facts say "virtual machine": a score from the
// CPUID hypervisor bit and vendor leaf and the DMI vendor and product names.
//
//   evidence                                        points
//   CPUID leaf 1 hypervisor bit                         50
//   hypervisor vendor leaf names a known hypervisor    100
//   DMI system vendor names a virtual-machine maker     75
//   DMI product name names a virtual machine            75
//
// A machine is taken for a virtual machine from 150 points on: a
// hypervisor's own signature with its CPUID bit, or both DMI names, is
// enough; one piece of evidence alone is not.
#pragma once

#include "engine/system/probes/system_probe.h"

namespace device {

inline constexpr int vm_score_threshold = 150;

int vmScore(const system_probes::DeviceFacts& facts);

inline bool isVirtualMachine(int score) {
    return score >= vm_score_threshold;
}

}  // namespace device
