// zelto::pimpl::Setting<T>: the field kind of every test configuration
// setting, a value paired with its automatic flag. While the flag is set the
// engine may replace the value (its default, or the web service's value for
// the run); a host that sets the value clears the flag, and from then on the
// engine keeps the host's value.
//
// A setting is one entry of its record's field list, field("threads", ...),
// and the record JSON carries it as two members of the object: "threadsAuto"
// (boolean) and "threads" (the value's own kind). The codec hooks below are
// found by argument-dependent lookup from the generic record codecs, so every
// record that nests a configuration (the live test, the result) writes and
// reads its settings the same way.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/api/record/record_json_fields.h"

namespace zelto::pimpl {

template <class T>
struct Setting {
    // The flag comes first: the record layout keeps each flag right before
    // its value.
    bool automatic = true;
    T value{};

    constexpr Setting() = default;
    constexpr explicit Setting(T initial) : value(std::move(initial)) {}

    // What a host setter does: fixes the value, so the engine leaves it alone.
    void fix(const T& fixed) {
        value = fixed;  // self-assignment (a list set from itself) keeps the list
        automatic = false;
    }

    friend bool operator==(const Setting&, const Setting&) = default;
};

inline std::string automatic_key(std::string_view key) {
    std::string flag_key(key);
    flag_key += "Auto";
    return flag_key;
}

template <class T>
void write_json_field(nlohmann::json& object, std::string_view key, const Setting<T>& setting) {
    write_json_field(object, automatic_key(key), setting.automatic);
    write_json_field(object, key, setting.value);
}

// Each member is read only when present, so a document that gives "threads"
// without "threadsAuto" leaves the flag as it was (set, in fresh data).
template <class T>
void read_json_field(const nlohmann::json& object, std::string_view key, Setting<T>& setting) {
    read_json_field(object, automatic_key(key), setting.automatic);
    read_json_field(object, key, setting.value);
}

}  // namespace zelto::pimpl
