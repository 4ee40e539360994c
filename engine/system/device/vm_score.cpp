/*
 * Adds up four independent signs of a virtual machine: the CPU's hypervisor flag, the hypervisor
 * vendor text, and the system vendor and product names from the firmware. The sum runs from 0 to
 * 300. Against the limit of 150 given in device_info.h, flag plus known signature (50 + 100) is
 * enough, and so are both names (75 + 75), but flag plus one name (125) is not.
 */
#include "engine/system/device/vm_score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace device {

namespace {

// Compared exactly, so case and inner or leading spaces count. The array size must equal the
// number of entries: a surplus slot would be an empty text, which is a prefix of everything and
// would always score. The fragment tables below have the same constraint.
constexpr std::array<std::string_view, 13> hypervisor_signatures = {
    "KVMKVMKVM",    "Linux KVM Hv", "Microsoft Hv", "VMwareVMware", "XenVMMXenVMM",
    "VBoxVBoxVBox", "TCGTCGTCGTCG", "bhyve bhyve",  "ACRNACRNACRN", "QNXQVMBSQG",
    " lrpepyh  vr", "prl hyperv",   "Jailhouse"};

// Lower-case fragments; a name matches when it contains one.
constexpr std::array<std::string_view, 12> vm_makers = {
    "qemu",  "vmware",  "innotek",   "virtualbox", "xen",     "bochs",
    "bhyve", "red hat", "parallels", "amazon ec2", "nutanix", "openstack"};
// Written in lower case because mentions lowers only the name, so a capital letter in a fragment
// could never match.
constexpr std::array<std::string_view, 12> vm_products = {"virtual machine",
                                                          "virtualbox",
                                                          "vmware",
                                                          "kvm",
                                                          "qemu",
                                                          "bochs",
                                                          "hvm domu",
                                                          "bhyve",
                                                          "parallels",
                                                          "standard pc (",
                                                          "google compute engine",
                                                          "openstack"};

std::string lower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

template <std::size_t N>
bool mentions(std::string_view name, const std::array<std::string_view, N>& fragments) {
    // Lowered once, then searched for each fragment until one is found.
    const std::string text = lower(name);
    return std::ranges::any_of(fragments, [&text](std::string_view fragment) {
        return text.find(fragment) != std::string::npos;
    });
}

}  // namespace

int vmScore(const system_probes::DeviceFacts& facts) {
    int score = 0;
    if (facts.cpuHypervisor) {
        score += 50;
    }
    if (std::ranges::any_of(hypervisor_signatures, [&facts](std::string_view signature) {
            // A prefix test, so trailing padding or further characters after the signature do not
            // prevent a match.
            return facts.hypervisorVendor.starts_with(signature);
        })) {
        score += 100;
    }
    // Several matching fragments still add 75 only once. An empty vendor name matches none.
    if (mentions(facts.dmiSystemVendor, vm_makers)) {
        score += 75;
    }
    if (mentions(facts.dmiProductName, vm_products)) {
        score += 75;
    }
    return score;
}

}  // namespace device
