// The one text form of JSON that records and messages produce: no indentation,
// no blanks between tokens, members in key order (the default object type
// keeps them sorted), non-ASCII bytes written as they are, and text that is
// not valid UTF-8 refused with the library's type_error 316.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace utils::json {

std::string compact_text(const nlohmann::json& value);

}  // namespace utils::json
