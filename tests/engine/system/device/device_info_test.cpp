// The device fill: from scripted device facts, and on this machine.
#include "engine/system/device/device_info.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/utils/digest.h"
#include "engine/system/fakes/scripted_probe.h"
#include "engine/system/probes/linux_system_probe.h"
#include "support/event_recorder.h"

namespace {

using system_probes::DeviceFacts;
using zelto_test::Machine;
using zelto_test::ScriptedProbe;

// Fills a Device record from raw system facts and checks where each field comes from. The facts
// hold texts such as cpuInfo and osRelease unparsed; fillDeviceInfo reads them through a probe,
// writes the record in place and emits one event, 23000. Most tests start from this workstation,
// or from empty facts, and hand them to fill, which supplies a scripted probe. The last test uses
// the real Linux probe, so it can check only the form of the values.
DeviceFacts workstation() {
    DeviceFacts facts;
    facts.cpuInfo =
        "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 7840U\n"
        "cpu MHz\t\t: 3300.000\n\nprocessor\t: 1\n";
    facts.memInfo = "MemTotal:       32768000 kB\n";
    facts.osRelease = "NAME=\"Fedora Linux\"\nVERSION_ID=40\nVARIANT=\"Workstation Edition\"\n";
    facts.machineId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    facts.kernelName = "Linux";
    facts.kernelRelease = "6.8.9-300.fc40.x86_64";
    facts.machine = "aarch64";
    facts.dmiSystemVendor = "LENOVO";
    facts.dmiProductName = "21K5";
    facts.dmiBoardVendor = "LENOVO";
    facts.dmiBoardName = "21K5CTO1WW";
    facts.cpuAes = true;
    facts.localeSetting = "fr_FR.UTF-8";
    facts.standardLocaleName = "LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C";
    return facts;
}

// Holds copies, because the recorder and the event manager end with fill.
struct Filled {
    zelto::pimpl::Device device;
    std::vector<int> events;
};

// The record is taken by value, so the caller's own copy keeps its starting values and both can be
// compared.
Filled fill(const DeviceFacts& facts, zelto::pimpl::Device device = {}) {
    ScriptedProbe probe({Machine{}});
    probe.deviceFacts = facts;
    event::EventManager events;
    // Has to exist before the fill runs, or the event would be missed.
    zelto_test::EventRecorder recorder(events);
    device::fillDeviceInfo(events, device, probe);
    return {device, recorder.ids};
}

TEST(DeviceInfoTest, EveryFieldFromItsSource) {
    zelto::pimpl::Device before;
    // Two fields that the fill does not own; they must come through unchanged.
    before.zeltoBrand = "brand from hello";
    before.osCodeName = "kept";
    const Filled filled = fill(workstation(), before);
    const zelto::pimpl::Device& device = filled.device;

    EXPECT_EQ(filled.events, std::vector<int>{23000});
    // Counts the processor entries, although the second one holds nothing but its number.
    EXPECT_EQ(device.cpuCores, 2);
    EXPECT_EQ(device.cpuModel, "AMD Ryzen 7 7840U");
    EXPECT_EQ(device.cpuBrand, "AuthenticAMD");
    EXPECT_EQ(device.cpuFrequency, 3300u);
    EXPECT_TRUE(device.cpuAesSupport);
    // The architecture comes from the machine fact, "aarch64", and not from the processor text,
    // which names an AMD model.
    EXPECT_EQ(device.cpuArchitecture, "arm64");
    EXPECT_EQ(device.kernelType, "Linux");
    EXPECT_EQ(device.kernelVersion, "6.8.9-300.fc40.x86_64");
    // The kB of the memory text are units of 1024 bytes, which gives 33,554,432,000, more than 32
    // bits can hold.
    EXPECT_EQ(device.ram, 32768000ull * 1024);
    EXPECT_FALSE(device.hackedDevice);
    EXPECT_EQ(device.os, "Fedora Linux");
    EXPECT_EQ(device.osType, "linux");
    EXPECT_EQ(device.osVersion, "40");
    EXPECT_EQ(device.osFlavor, "Workstation Edition");
    // The locale setting says French and the standard locale German; the setting wins.
    EXPECT_EQ(device.osLanguage, "fr");
    EXPECT_EQ(device.systemBrand, "LENOVO");
    EXPECT_EQ(device.systemModel, "21K5");
    EXPECT_EQ(device.boardBrand, "LENOVO");
    EXPECT_EQ(device.boardModel, "21K5CTO1WW");
    EXPECT_EQ(device.uuid, utils::uuid_from_name("3d1219c7c4c5404aaa1f6d2a48adfda4"));
    EXPECT_EQ(device.zeltoBrand, "brand from hello");
    EXPECT_EQ(device.osCodeName, "kept");
}

// "C.UTF-8" names no language, so the search moves on: first to the LC_CTYPE part of the standard
// locale, "de", and then to "en".
TEST(DeviceInfoTest, LanguageFallsBackToTheStandardLocaleThenEnglish) {
    DeviceFacts facts = workstation();
    facts.localeSetting = "C.UTF-8";
    EXPECT_EQ(fill(facts).device.osLanguage, "de");
    facts.standardLocaleName = "C.UTF-8";
    EXPECT_EQ(fill(facts).device.osLanguage, "en");
}

TEST(DeviceInfoTest, MissingSourcesLeaveDefaults) {
    DeviceFacts facts;
    // The only facts set here; with them hackedDevice becomes true, while the workstation, which
    // sets neither, reads false.
    facts.cpuHypervisor = true;
    facts.hypervisorVendor = "KVMKVMKVM";
    const Filled filled = fill(facts);
    const zelto::pimpl::Device& device = filled.device;
    EXPECT_EQ(device.uuid, "") << "no machine id, no identifier";
    EXPECT_EQ(device.os, "Linux");
    EXPECT_EQ(device.osVersion, "");
    EXPECT_EQ(device.cpuCores, 0);
    EXPECT_EQ(device.ram, 0u);
    EXPECT_TRUE(device.hackedDevice);
    EXPECT_EQ(device.osLanguage, "en");
    // The event is sent even when almost nothing could be filled in.
    EXPECT_EQ(filled.events, std::vector<int>{23000});
}

// Depends on the host: it needs a machine id and a processor text that names a model.
TEST(DeviceInfoTest, ThisMachine) {
    system_probes::LinuxSystemProbe probe;
    event::EventManager events;
    zelto::pimpl::Device device;
    device::fillDeviceInfo(events, device, probe);

    // 32 hex digits and four hyphens.
    EXPECT_EQ(device.uuid.size(), 36u) << "from the machine id";
    EXPECT_FALSE(device.cpuModel.empty());
    EXPECT_GT(device.cpuCores, 0);
    EXPECT_GT(device.ram, 0u);
    EXPECT_FALSE(device.os.empty());
    EXPECT_EQ(device.osType, "linux");
    EXPECT_FALSE(device.kernelVersion.empty());
    EXPECT_FALSE(device.cpuArchitecture.empty());
    EXPECT_EQ(device.osLanguage.size(), 2u);
}

}  // namespace
