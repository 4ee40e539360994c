// zelto::Device: getters over its data and the record pattern.
#include "engine/api/info/device.h"

#include "engine/api/info/device_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// device.h declares this instantiation extern, so other files link to the members generated here.
// It needs the complete member definitions, hence the record_impl.h include.
template class Record<Device>;
// A Device must stay the size of one shared_ptr: a data member added to the public class fails
// here. New values belong in pimpl::Device.
static_assert(sizeof(Device) == sizeof(std::shared_ptr<void>));

// Like the other string getters below, it returns a reference into the record's data, not a copy.
// Copy the string if it must outlive that data or a later change to it.
const std::string& Device::systemBrand() const {
    return pimpl::data_of(*this).systemBrand;
}

const std::string& Device::systemModel() const {
    return pimpl::data_of(*this).systemModel;
}

const std::string& Device::boardBrand() const {
    return pimpl::data_of(*this).boardBrand;
}

const std::string& Device::boardModel() const {
    return pimpl::data_of(*this).boardModel;
}

const std::string& Device::zeltoBrand() const {
    return pimpl::data_of(*this).zeltoBrand;
}

const std::string& Device::zeltoModel() const {
    return pimpl::data_of(*this).zeltoModel;
}

const std::string& Device::zeltoHashtag() const {
    return pimpl::data_of(*this).zeltoHashtag;
}

const std::string& Device::uuid() const {
    return pimpl::data_of(*this).uuid;
}

const std::string& Device::os() const {
    return pimpl::data_of(*this).os;
}

const std::string& Device::osType() const {
    return pimpl::data_of(*this).osType;
}

const std::string& Device::osVersion() const {
    return pimpl::data_of(*this).osVersion;
}

const std::string& Device::osCodeName() const {
    return pimpl::data_of(*this).osCodeName;
}

const std::string& Device::osFlavor() const {
    return pimpl::data_of(*this).osFlavor;
}

const std::string& Device::osLanguage() const {
    return pimpl::data_of(*this).osLanguage;
}

// False is also the default in the data, so it does not show that a judgement was made.
bool Device::hackedDevice() const {
    return pimpl::data_of(*this).hackedDevice;
}

const std::string& Device::cpuBrand() const {
    return pimpl::data_of(*this).cpuBrand;
}

const std::string& Device::cpuModel() const {
    return pimpl::data_of(*this).cpuModel;
}

const std::string& Device::cpuArchitecture() const {
    return pimpl::data_of(*this).cpuArchitecture;
}

// In MHz, so a 3.6 GHz processor reads 3600; 0 means that the value was never filled in.
std::uint64_t Device::cpuFrequency() const {
    return pimpl::data_of(*this).cpuFrequency;
}

std::uint16_t Device::cpuCores() const {
    return pimpl::data_of(*this).cpuCores;
}

// False covers both a processor without the instructions and a record that was never filled.
bool Device::cpuAesSupport() const {
    return pimpl::data_of(*this).cpuAesSupport;
}

const std::string& Device::kernelType() const {
    return pimpl::data_of(*this).kernelType;
}

const std::string& Device::kernelVersion() const {
    return pimpl::data_of(*this).kernelVersion;
}

// In bytes, which is why it needs 64 bits: 16 GiB reads 17179869184.
std::uint64_t Device::ram() const {
    return pimpl::data_of(*this).ram;
}

}  // namespace zelto
