// DevTools messages as JSON values, and reading them without exceptions: a
// missing field or one of another type reads as empty.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace headless_shell {

// Objects keep their members in the order they came in, so that a script's
// result reads as the page wrote it.
using Json = nlohmann::ordered_json;

inline const Json& field(const Json& object, std::string_view key) {
    static const Json kNull;
    if (!object.is_object()) {
        return kNull;
    }
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

inline std::string text_field(const Json& object, std::string_view key) {
    const Json& value = field(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

inline double number_field(const Json& object, std::string_view key, double fallback = 0) {
    const Json& value = field(object, key);
    return value.is_number() ? value.get<double>() : fallback;
}

inline std::int64_t integer_field(const Json& object, std::string_view key,
                                  std::int64_t fallback = 0) {
    const Json& value = field(object, key);
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return value.is_number() ? static_cast<std::int64_t>(value.get<double>()) : fallback;
}

inline bool bool_field(const Json& object, std::string_view key) {
    const Json& value = field(object, key);
    return value.is_boolean() && value.get<bool>();
}

}  // namespace headless_shell
