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

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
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

namespace detail {

// A JSON number below 0 or above the largest value of the unsigned `T`.
template <class T>
bool outside_unsigned_range(const nlohmann::json& node) {
    constexpr auto top = std::numeric_limits<T>::max();
    if (node.is_number_unsigned()) {
        return node.get<std::uint64_t>() > top;
    }
    if (node.is_number_integer()) {
        return node.get<std::int64_t>() < 0;
    }
    if (node.is_number_float()) {
        const double value = node.get<double>();
        return value <= -1.0 || value >= static_cast<double>(top) + 1.0;
    }
    return false;
}

}  // namespace detail

// Each member is read only when present, so a document that gives "threads"
// without "threadsAuto" leaves the flag as it was (set, in fresh data).
//
// An unsigned setting given a number outside its range reads as its largest
// value rather than the number cut to its width: -1 or 1e12 ms must not turn
// into a duration of weeks that passes the configuration check, nor a huge
// one into a short one.
template <class T>
void read_json_field(const nlohmann::json& object, std::string_view key, Setting<T>& setting) {
    read_json_field(object, automatic_key(key), setting.automatic);
    read_json_field(object, key, setting.value);
    if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>) {
        if (const auto member = object.find(key);
            member != object.end() && detail::outside_unsigned_range<T>(*member)) {
            setting.value = std::numeric_limits<T>::max();
        }
    }
}

}  // namespace zelto::pimpl
