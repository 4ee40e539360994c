// utils::json::parse_document: the one parse of JSON text that the engine
// receives (web-service replies, ISP API bodies, the host's record JSON, stored
// results). It is the library's strict parse (exceptions on, no comments, only
// white space around the value) with two limits, both checked by a scan over
// the text before the library builds anything:
//   nesting   the library parses and destroys documents without recursion,
//             but writing one back as text, copying, comparing and masking it
//             recurse once per level, so a reply of a few hundred kilobytes of
//             "[" would exhaust the stack of whoever walks it;
//   lists     an element of a list becomes a record of hundreds of bytes when
//             it is read, so a short text of empty objects would ask for a
//             thousand times its own size. No list the engine writes comes
//             near the limit (an hour of speed samples at 100 ms is 36000).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace utils::json {

// Arrays and objects nest at most this deep: a scalar at the top is depth 0,
// "[]" and "{}" are depth 1.
inline constexpr std::size_t kMaxNestingDepth = 256;

// Elements of any one array, at any depth.
inline constexpr std::size_t kMaxListElements = 100'000;

// Throws the library's parse_error: its own for text that is not one JSON
// value; id 101 "parse error at line L, column C: nesting deeper than 256
// levels" at the bracket that opens level 257; id 101 "parse error at line L,
// column C: list of more than 100000 elements" at the start of element 100001.
nlohmann::json parse_document(std::string_view text);

}  // namespace utils::json
