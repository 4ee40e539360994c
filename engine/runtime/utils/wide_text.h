// Conversions between UTF-8 and wide text. wchar_t is 32 bits here: a wide
// character is one Unicode code point. Invalid input (malformed UTF-8,
// surrogates or values above U+10FFFF in wide text) becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace utils {

// The UTF-8 form of the whole wide text, embedded NULs included. It holds
// exactly the bytes of the characters: nothing padded, nothing cut.
std::string wide_to_narrow(std::wstring_view text);

// The wide form of UTF-8 text.
std::wstring utf8_to_wide(std::string_view text);

// The UTF-8 form of a NUL-terminated wide text, without the terminator; empty
// for null.
std::string wide_to_utf8(const wchar_t* text);

}  // namespace utils
