// zelto::Device: the machine the engine runs on, as the firmware, the
// operating system and the web service describe it. The engine fills its own
// Device when it starts and again when the web service names the device
// (event ZeltoEventDeviceUpdated); Engine::device() is a read-only view on it,
// and a test result carries its own copy. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT Device : public Record<Device> {
public:
    using Record::Record;

    const std::string& systemBrand() const;      // maker of the computer (firmware)
    const std::string& systemModel() const;      // product name of the computer (firmware)
    const std::string& boardBrand() const;       // maker of the main board
    const std::string& boardModel() const;       // product name of the main board
    const std::string& zeltoBrand() const;       // the device's maker as the web service names it
    const std::string& zeltoModel() const;       // the device's model as the web service names it
    const std::string& zeltoHashtag() const;     // the device's tag as the web service names it
    const std::string& uuid() const;             // stable identifier derived from the machine id
    const std::string& os() const;               // name of the operating system
    const std::string& osType() const;           // family word of the operating system ("linux")
    const std::string& osVersion() const;        // release of the operating system as users name it
    const std::string& osCodeName() const;       // code name of that release, when known
    const std::string& osFlavor() const;         // edition of the operating system
    const std::string& osLanguage() const;       // two-letter language code of the user
    bool hackedDevice() const;                   // judged to be a virtual machine or a sandbox
    const std::string& cpuBrand() const;         // vendor identifier of the processor
    const std::string& cpuModel() const;         // model name of the first processor
    const std::string& cpuArchitecture() const;  // machine name ("x86_64", "arm64")
    std::uint64_t cpuFrequency() const;          // clock rate of the first processor, MHz
    std::uint16_t cpuCores() const;              // number of logical processors
    bool cpuAesSupport() const;                  // the processor has AES instructions
    const std::string& kernelType() const;       // system name of the kernel
    const std::string& kernelVersion() const;    // release of the kernel
    std::uint64_t ram() const;                   // total physical memory, bytes
};

extern template class Record<Device>;

}  // namespace zelto
