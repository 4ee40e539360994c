// The virtual-machine score and its verdict.
#include "engine/system/device/vm_score.h"

#include <gtest/gtest.h>

namespace {

using system_probes::DeviceFacts;

DeviceFacts facts(bool bit, const char* vendor, const char* dmiVendor, const char* product) {
    DeviceFacts facts;
    facts.cpuHypervisor = bit;
    facts.hypervisorVendor = vendor;
    facts.dmiSystemVendor = dmiVendor;
    facts.dmiProductName = product;
    return facts;
}

// The expected scores add up when the hypervisor bit counts 50, a known CPUID signature 100, and a
// telling DMI vendor and product name 75 each: the QEMU guest gets 50 + 100 + 75 + 75 = 300.
// Microsoft as DMI vendor adds nothing by itself, so the Surface stays at 0 while the Hyper-V
// guest gains 75 with its product name. The verdict turns above 75 and no higher than 150, so the
// bit alone or one DMI match is not enough.
TEST(VmScoreTest, Verdicts) {
    const struct {
        const char* machine;
        DeviceFacts facts;
        int score;
        bool virtualMachine;
    } cases[] = {
        {"bare metal", facts(false, "", "Dell Inc.", "XPS 13 9310"), 0, false},
        {"KVM guest without DMI", facts(true, "KVMKVMKVM", "", ""), 150, true},
        {"QEMU guest", facts(true, "KVMKVMKVM", "QEMU", "Standard PC (Q35 + ICH9, 2009)"), 300,
         true},
        {"VirtualBox", facts(true, "VBoxVBoxVBox", "innotek GmbH", "VirtualBox"), 300, true},
        {"Hyper-V guest", facts(true, "Microsoft Hv", "Microsoft Corporation", "Virtual Machine"),
         225, true},
        {"a Surface is no VM", facts(false, "", "Microsoft Corporation", "Surface Pro 9"), 0,
         false},
        {"hypervisor bit only", facts(true, "", "LENOVO", "20XW"), 50, false},
        {"unknown hypervisor signature", facts(true, "NewHyperV1", "", ""), 50, false},
        {"hidden CPUID, DMI tells", facts(false, "", "VMware, Inc.", "VMware Virtual Platform"),
         150, true},
        {"DMI vendor only", facts(false, "", "QEMU", "custom"), 75, false},
    };
    for (const auto& c : cases) {
        const int score = device::vmScore(c.facts);
        EXPECT_EQ(score, c.score) << c.machine;
        // Judges the computed score, not the table's, so a wrong score can fail both checks.
        EXPECT_EQ(device::isVirtualMachine(score), c.virtualMachine) << c.machine;
    }
}

}  // namespace
