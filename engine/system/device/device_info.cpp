/*
 * Takes a single snapshot of device facts from the probe, runs its texts through the parsers and
 * the virtual machine score, and stores the results in the caller's Device record. Some fields are
 * overwritten on each call, others only when their source has something to offer. The update event
 * comes last, so its handlers find the record complete.
 */
#include "engine/system/device/device_info.h"

#include <map>
#include <string>

#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/digest.h"
#include "engine/system/device/device_parsers.h"
#include "engine/system/device/vm_score.h"

namespace device {

namespace {

// Writes the field when the source has a value; otherwise leaves it.
void assignIfFound(std::string& field, const std::map<std::string, std::string>& source,
                   const char* key) {
    // A key that is present with an empty value still overwrites the field, unlike in
    // assignIfPresent, where empty counts as missing.
    if (const auto found = source.find(key); found != source.end()) {
        field = found->second;
    }
}

void assignIfPresent(std::string& field, const std::string& value) {
    if (!value.empty()) {
        field = value;
    }
}

}  // namespace

void fillDeviceInfo(event::EventManager& events, zelto::pimpl::Device& device,
                    system_probes::SystemProbe& probe) {
    auto& log = logging::loggers::device_network();
    const system_probes::DeviceFacts facts = probe.device();

    const CpuSummary cpu = parseCpuInfo(facts.cpuInfo);
    // With no processor counted, cpuCores becomes 0 while the model and frequency keep their
    // former values.
    if (cpu.count == 0) {
        log->error("failed to query cpu info");
    }
    device.cpuCores = cpu.count;
    if (cpu.count != 0) {
        device.cpuModel = cpu.model;
        device.cpuFrequency = cpu.frequency;
    }
    device.kernelType = facts.kernelName;
    device.kernelVersion = facts.kernelRelease;
    device.cpuArchitecture = cpuArchitectureName(facts.machine);
    device.ram = parseMemTotal(facts.memInfo);
    device.hackedDevice = isVirtualMachine(vmScore(facts));

    const std::map<std::string, std::string> release = parseOsRelease(facts.osRelease);
    device.osType = "linux";
    // Set before the lookup, so that a NAME entry replaces it and a missing one leaves it
    // standing.
    device.os = "Linux";  // os-release's own default NAME
    assignIfFound(device.os, release, "NAME");
    assignIfFound(device.osVersion, release, "VERSION_ID");
    assignIfFound(device.osFlavor, release, "VARIANT");
    assignIfPresent(device.systemBrand, facts.dmiSystemVendor);
    assignIfPresent(device.systemModel, facts.dmiProductName);
    assignIfPresent(device.boardBrand, facts.dmiBoardVendor);
    assignIfPresent(device.boardModel, facts.dmiBoardName);
    assignIfPresent(device.cpuBrand, cpu.vendor);
    device.cpuAesSupport = facts.cpuAes;
    if (auto language = languageFromLocaleSetting(facts.localeSetting)) {
        device.osLanguage = *language;
    }
    // Without a machine id the uuid is cleared, so a value from an earlier call does not remain.
    device.uuid = facts.machineId.empty() ? std::string() : utils::uuid_from_name(facts.machineId);

    // Reached with an empty language only if the locale setting gave none and the record held none
    // before; a language already stored wins over the standard locale.
    if (device.osLanguage.empty()) {
        device.osLanguage = languageFromLocaleName(facts.standardLocaleName).value_or("en");
    }
    events.emit(event::compact_index(zelto::ZeltoEventDeviceUpdated));
}

}  // namespace device
