// zelto::pimpl::Device: the data of zelto::Device and its field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/info/device.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Holds the values under the same names as the public getters. A new value needs three edits that
// the compiler does not tie together: a member here, an entry in record_fields() and a getter in
// zelto::Device.
struct Device {
    std::string systemBrand;
    std::string systemModel;
    std::string boardBrand;
    std::string boardModel;
    std::string zeltoBrand;
    std::string zeltoModel;
    std::string zeltoHashtag;
    std::string uuid;
    std::string os;
    std::string osType;
    std::string osVersion;
    std::string osCodeName;
    std::string osFlavor;
    std::string osLanguage;
    bool hackedDevice = false;
    std::string cpuBrand;
    std::string cpuModel;
    std::string cpuArchitecture;
    std::uint64_t cpuFrequency = 0;
    std::uint16_t cpuCores = 0;
    bool cpuAesSupport = false;
    std::string kernelType;
    std::string kernelVersion;
    std::uint64_t ram = 0;
    // Left out of record_fields(), so code that walks the field list does not meet it.
    bool editable = false;

    // Compares every member, editable included: two devices with the same description but
    // different flags are unequal.
    friend bool operator==(const Device&, const Device&) = default;
};

// The argument is an empty tag that only selects the overload, so the list is available at compile
// time without a Device object. Each entry pairs a text name with a member pointer; renaming a
// member does not change its text, and a member missing from the list causes no compile error.
constexpr auto record_fields(std::type_identity<Device>) {
    return std::tuple{
        field("systemBrand", &Device::systemBrand),
        field("systemModel", &Device::systemModel),
        field("boardBrand", &Device::boardBrand),
        field("boardModel", &Device::boardModel),
        field("zeltoBrand", &Device::zeltoBrand),
        field("zeltoModel", &Device::zeltoModel),
        field("zeltoHashtag", &Device::zeltoHashtag),
        field("uuid", &Device::uuid),
        field("os", &Device::os),
        field("osType", &Device::osType),
        field("osVersion", &Device::osVersion),
        field("osCodeName", &Device::osCodeName),
        field("osFlavor", &Device::osFlavor),
        field("osLanguage", &Device::osLanguage),
        field("hackedDevice", &Device::hackedDevice),
        field("cpuBrand", &Device::cpuBrand),
        field("cpuModel", &Device::cpuModel),
        field("cpuArchitecture", &Device::cpuArchitecture),
        field("cpuFrequency", &Device::cpuFrequency),
        field("cpuCores", &Device::cpuCores),
        field("cpuAesSupport", &Device::cpuAesSupport),
        field("kernelType", &Device::kernelType),
        field("kernelVersion", &Device::kernelVersion),
        field("ram", &Device::ram),
    };
}

// Links the public class to its data at compile time. Inside this namespace a plain Device means
// the struct above, so the public class has to be written zelto::Device.
template <>
struct record_data<zelto::Device> {
    using type = Device;
};

}  // namespace zelto::pimpl
