// The JSON library's own exceptions, raised by our lenient readers with the
// library's ids and texts so that callers see one family of errors whether the
// library or a reader refused a value.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace utils::json {

// Throws the library's type_error 302 "type must be <expected>, but is <kind>",
// the kind being the value's type name ("null", "object", "array", ...).
[[noreturn]] void throw_type_mismatch(std::string_view expected, const nlohmann::json& value);

}  // namespace utils::json
