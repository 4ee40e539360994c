// Standard Base64 ("+", "/", "=" padding, no line breaks).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace utils {

std::string base64_encode(std::string_view bytes);

// The decoded bytes, or nothing when the text is not Base64 (a length that is
// not a multiple of 4, a character outside the alphabet).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace utils
