// Standard Base64 ("+", "/", "=" padding, no line breaks).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace utils {

std::string base64_encode(std::string_view bytes);

// The decoded bytes, or nothing when the text is not Base64. White space
// before and after the text is ignored; what remains must have a length that
// is a multiple of 4, characters of the alphabet, and "=" only as the last one
// or two characters.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace utils
