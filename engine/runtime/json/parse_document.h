// utils::json::parse_document: the one parse of JSON text that the engine
// receives (web-service replies, ISP API bodies, the host's record JSON, stored
// results). It is the library's strict parse (exceptions on, no comments, only
// white space around the value) with a limit on nesting: the library parses
// and destroys documents without recursion, but writing one back as text,
// copying, comparing and masking it recurse once per level, so a reply of a
// few hundred kilobytes of "[" would exhaust the stack of whoever walks it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace utils::json {

// Arrays and objects nest at most this deep: a scalar at the top is depth 0,
// "[]" and "{}" are depth 1.
inline constexpr std::size_t kMaxNestingDepth = 256;

// Throws the library's parse_error: its own for text that is not one JSON
// value, and id 101 "parse error at line L, column C: nesting deeper than 256
// levels" at the bracket that opens level 257, found by a scan over the text
// before the library builds anything.
nlohmann::json parse_document(std::string_view text);

}  // namespace utils::json
