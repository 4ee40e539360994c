// Decimal text conversions of the lenient JSON readers. A number that arrives
// as JSON text is read the way the C library's strtoll and strtold read it
// (leading white space, an optional sign, trailing text ignored), and failures
// carry the fixed texts that the records' error messages promise, independent
// of what the standard library of the day says.
#pragma once

#include <cstdint>
#include <string_view>

namespace utils::json {

// Base-10 signed 64-bit integer from the start of text. Throws
// std::invalid_argument("invalid stoll argument") when no digit starts it and
// std::out_of_range("stoll argument out of range") outside the int64 range.
std::int64_t parse_integer_text(std::string_view text);

// Floating number (decimal, exponent, hexadecimal, inf and nan forms) from the
// start of text, in double range and independent of the process locale. Throws
// std::invalid_argument("invalid stold argument") when no number starts it and
// std::out_of_range("stold argument out of range") when it overflows or
// underflows to zero.
double parse_floating_text(std::string_view text);

}  // namespace utils::json
