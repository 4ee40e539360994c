// Parsing unsigned decimal numbers from the front of a text (ports, HTTP
// status codes, Content-Length).
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace utils {

// Reads the decimal digits at the start of the text (no sign, no blanks) and
// ignores what follows them. Errors: "Failed parse int: " followed by the
// generic category's message for invalid argument (no leading digit) or for
// result out of range (above the type's maximum). On error `value` is left
// unchanged.
std::expected<void, std::string> parse_int(std::string_view text, std::uint16_t& value);
std::expected<void, std::string> parse_int(std::string_view text, std::uint64_t& value);

}  // namespace utils
