// What the C interface's record functions are made of: the mapping between a
// family's handle and its data struct (from the family list of zelto.h), and
// one operation per kind of field that the definitions in records.cpp call.
//
// A handle is the address of the data struct itself, so a getter reads the
// field in place. Each operation names the field's exact C++ type in a
// static_assert or a parameter, so a list line whose kind or type does not
// match the record's field list fails to compile.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/api/c/zelto.h"
#include "engine/api/info/device_data.h"
#include "engine/api/info/environment_data.h"
#include "engine/api/info/info_data.h"
#include "engine/api/info/info_pool_data.h"
#include "engine/api/info/location_data.h"
#include "engine/api/network/network_data.h"
#include "engine/api/network/network_ip_data.h"
#include "engine/api/network/network_mobile_data.h"
#include "engine/api/network/network_wifi_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test/test_browse_data.h"
#include "engine/api/test/test_data.h"
#include "engine/api/test/test_isp_api_data.h"
#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_speed_phases_data.h"
#include "engine/api/test/test_speed_samples_data.h"
#include "engine/api/test/test_stream_data.h"
#include "engine/api/test_config/setting.h"
#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_config/test_config_speed_data.h"
#include "engine/api/test_config/test_config_speed_phases_data.h"
#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/api/test_result/test_result_data.h"
#include "engine/api/test_result/test_result_record_data.h"
#include "engine/api/test_result/test_result_share_data.h"
#include "engine/api/test_result/test_result_stat_data.h"

namespace zelto::c_api {

// Family<zelto_device>: Data is zelto::pimpl::Device, Record zelto::Device.
template <class Handle>
struct Family;
// HandleOf<zelto::pimpl::Device>::type is zelto_device.
template <class Data>
struct HandleOf;

#define ZELTO_C_MAP_FAMILY(family, Class)    \
    template <>                              \
    struct Family<zelto_##family> {          \
        using Data = ::zelto::pimpl::Class;  \
        using Record = ::zelto::Class;       \
    };                                       \
    template <>                              \
    struct HandleOf<::zelto::pimpl::Class> { \
        using type = zelto_##family;         \
    };
ZELTO_C_FAMILIES(ZELTO_C_MAP_FAMILY)
#undef ZELTO_C_MAP_FAMILY

template <class Handle>
using data_t = typename Family<Handle>::Data;

// Constness of a handle does not guard the data (the editable flag does), as
// in the class API.
template <class Handle>
data_t<Handle>* data_of(const Handle* handle) {
    return reinterpret_cast<data_t<Handle>*>(const_cast<Handle*>(handle));
}

template <class Data>
typename HandleOf<Data>::type* handle_of(const Data* data) {
    return reinterpret_cast<typename HandleOf<Data>::type*>(const_cast<Data*>(data));
}

// A malloc'd copy of the text with a NUL after its last byte, so the host
// releases it with free(); null when memory runs out.
char* make_c_string(std::string_view text) noexcept;

// Moves the data of an owner made by the class API into an allocation of its
// own: the handle's. The class API's copy and defaults (deep copy, editable
// flags set throughout) are compiled once, with the record classes.
template <class Record>
typename HandleOf<pimpl::record_data_t<Record>>::type* adopt(Record owner) {
    auto data =
        std::make_unique<pimpl::record_data_t<Record>>(std::move(*pimpl::editable_data_of(owner)));
    return handle_of(data.release());
}

// A new record of the family holding its defaults, editable; null when memory
// runs out.
template <class Handle>
Handle* new_record() noexcept {
    try {
        return adopt(typename Family<Handle>::Record());
    } catch (...) {
        return nullptr;
    }
}

// ---- functions of every family

// An owned, editable deep copy; null when memory runs out.
template <class Handle>
Handle* copy_record(const Handle* record) noexcept {
    try {
        using Record = typename Family<Handle>::Record;
        return adopt(Record(static_cast<const void*>(data_of(record))).copy());
    } catch (...) {
        return nullptr;
    }
}

template <class Handle>
void free_record(Handle* record) noexcept {
    delete data_of(record);
}

// JSON goes through the class API on a view, so the codecs are instantiated
// once, with the record classes.
template <class Handle>
char* record_to_json(const Handle* record) noexcept {
    try {
        using Record = typename Family<Handle>::Record;
        return make_c_string(Record(static_cast<const void*>(data_of(record))).toJson());
    } catch (...) {
        return nullptr;
    }
}

template <class Handle>
bool record_from_json(Handle* record, const char* text) noexcept {
    try {
        using Record = typename Family<Handle>::Record;
        Record view(static_cast<const void*>(data_of(record)));
        return view.fromJson(text);
    } catch (...) {
        return false;
    }
}

// ---- read-only fields

template <class C, class Member>
C value(const Member& member) {
    static_assert(std::is_same_v<C, Member>, "the listed type differs from the field's");
    return member;
}

template <class Enum, class Member>
std::uint32_t code(const Member& member) {
    static_assert(std::is_same_v<Enum, Member>, "the listed enumeration differs from the field's");
    return static_cast<std::uint32_t>(member);
}

template <class Enum>
Enum enum_of(std::uint32_t code) {
    return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(code));
}

inline const char* text(const std::string& member) {
    return member.c_str();
}

template <class Handle, class Member>
Handle* nested_record(const Member& member) {
    static_assert(std::is_same_v<data_t<Handle>, Member>, "the listed family differs");
    return handle_of(&member);
}

template <class Handle, class Member>
Handle* optional_nested(const std::optional<Member>& member) {
    return member ? nested_record<Handle>(*member) : nullptr;
}

template <class Container>
std::uint32_t size(const Container& container) {
    return static_cast<std::uint32_t>(container.size());
}

inline const char* text_at(const std::vector<std::string>& list, std::uint32_t index) {
    return index < list.size() ? list[index].c_str() : nullptr;
}

// A pointer to the element as the C type: enumerations are 32-bit numbers.
template <class C, class Element>
const C* value_at(const std::vector<Element>& list, std::uint32_t index) {
    if constexpr (std::is_enum_v<Element>) {
        static_assert(sizeof(Element) == sizeof(C));
        return index < list.size() ? reinterpret_cast<const C*>(&list[index]) : nullptr;
    } else {
        static_assert(std::is_same_v<C, Element>, "the listed type differs from the field's");
        return index < list.size() ? &list[index] : nullptr;
    }
}

template <class Handle, class Element>
Handle* record_at(const std::vector<Element>& list, std::uint32_t index) {
    return index < list.size() ? nested_record<Handle>(list[index]) : nullptr;
}

inline const char* find_text(const std::map<std::string, std::string>& map,
                             const char* key) noexcept {
    try {
        const auto found = map.find(key);
        return found != map.end() ? found->second.c_str() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// ---- settings of the configuration families

template <class C, class T>
C setting_value(const pimpl::Setting<T>& setting) {
    return value<C>(setting.value);
}

template <class Enum, class T>
std::uint32_t setting_code(const pimpl::Setting<T>& setting) {
    return code<Enum>(setting.value);
}

// Value setters change editable data only, and clear the automatic flag.
template <class C, class Data, class T>
void set_value(Data& data, pimpl::Setting<T>& setting, C given) {
    static_assert(std::is_same_v<C, T>, "the listed type differs from the field's");
    if (data.editable) {
        setting.fix(given);
    }
}

template <class Enum, class Data, class T>
void set_code(Data& data, pimpl::Setting<T>& setting, std::uint32_t given) {
    static_assert(std::is_same_v<Enum, T>, "the listed enumeration differs from the field's");
    if (data.editable) {
        setting.fix(enum_of<Enum>(given));
    }
}

template <class Data>
void set_text(Data& data, pimpl::Setting<std::string>& setting, const char* given) noexcept {
    if (!data.editable) {
        return;
    }
    try {
        setting.fix(std::string(given));
    } catch (...) {
        // The setting keeps its value: a failed allocation is reported by nothing.
    }
}

template <class Data, class T>
void set_automatic(Data& data, pimpl::Setting<T>& setting, bool automatic) {
    if (data.editable) {
        setting.automatic = automatic;
    }
}

// One list element from its C form.
template <class Element, class C>
Element element_of(C given) {
    if constexpr (std::is_enum_v<Element>) {
        return enum_of<Element>(given);
    } else if constexpr (std::is_same_v<Element, std::string>) {
        return std::string(given);
    } else {
        static_assert(std::is_same_v<C, Element>, "the listed type differs from the field's");
        return given;
    }
}

// The editable lists change whatever the editable flag says and leave their
// automatic flag alone.
template <class C, class Element>
bool append(pimpl::Setting<std::vector<Element>>& setting, C given) noexcept {
    try {
        setting.value.push_back(element_of<Element>(given));
        return true;
    } catch (...) {
        return false;
    }
}

template <class C, class Element>
bool set_at(pimpl::Setting<std::vector<Element>>& setting, std::uint32_t index, C given) noexcept {
    if (index >= setting.value.size()) {
        return false;
    }
    try {
        setting.value[index] = element_of<Element>(given);
        return true;
    } catch (...) {
        return false;
    }
}

template <class Element>
bool erase_at(pimpl::Setting<std::vector<Element>>& setting, std::uint32_t index) {
    if (index >= setting.value.size()) {
        return false;
    }
    setting.value.erase(setting.value.begin() + index);
    return true;
}

// Replaces a configuration part, its editable flag included. The copy comes
// first: `given` may be that very part.
template <class Data, class Part>
void set_part(Data& data, Part& part, const Part& given) noexcept {
    try {
        Part copy(given);
        if (data.editable) {
            part = std::move(copy);
        }
    } catch (...) {
        // The part stays as it was.
    }
}

}  // namespace zelto::c_api
