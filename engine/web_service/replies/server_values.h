// When a value from the web service may replace a test setting.
//
//   assign_if_auto(automatic, target, value)   only while the setting's Auto
//                                              flag is set (a host that set
//                                              the setting cleared it)
//   assign_if_set(target, value)               only when value is not 0 (an
//                                              override where 0 means "not
//                                              given")
// The value is converted to the target's type: integers keep their low bits
// when narrowing (a "Samples" of 300 gives the 8-bit 44) and are extended
// when widening, a float widens to double, anything else must match exactly
// (lists are assigned whole). An empty optional value changes nothing.
//
// Thread counts have their own forms: the speed test divides by its thread
// count, so a count that comes out as 0 (a reply's 0, an override of 256 cut
// to 8 bits) keeps the count held before.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/api/test_config/setting.h"

namespace web_service {

template <class Target, class Value>
concept ConvertibleServerValue = std::same_as<Target, Value> ||
                                 (std::integral<Target>&& std::integral<Value> &&
                                  !std::same_as<Target, bool> && !std::same_as<Value, bool>) ||
                                 (std::floating_point<Target> && std::floating_point<Value> &&
                                  sizeof(Target) >= sizeof(Value));

template <class Target, class Value>
requires ConvertibleServerValue<Target, Value>
void assign_if_auto(bool automatic, Target& target, const Value& value) {
    if (automatic) {
        target = static_cast<Target>(value);
    }
}

template <class Target, class Value>
requires ConvertibleServerValue<Target, Value>
void assign_if_auto(bool automatic, Target& target, const std::optional<Value>& value) {
    if (automatic && value) {
        target = static_cast<Target>(*value);
    }
}

// The same with the flag and the value taken from a test setting.
template <class T, class Value>
void assign_if_auto(zelto::pimpl::Setting<T>& setting, const Value& value) {
    assign_if_auto(setting.automatic, setting.value, value);
}

template <std::integral Target, std::integral Value>
void assign_if_set(Target& target, Value value) {
    if (value != 0) {  // tested on the whole value, before any narrowing
        target = static_cast<Target>(value);
    }
}

void assign_threads_if_auto(bool automatic, std::uint8_t& threads, std::uint8_t value);
void assign_threads_if_auto(zelto::pimpl::Setting<std::uint8_t>& threads, std::uint8_t value);

// The override's low 8 bits, whatever the setting's Auto flag.
void assign_threads_if_set(std::uint8_t& threads, std::int32_t value);

}  // namespace web_service
