// Decimal text conversions: strtoll and strtold behaviour without the locale.
#include "engine/runtime/json/decimal_text.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace utils::json {
namespace {

// The C locale's white space, as strtoll skips it.
bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skip_space(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) {
        ++i;
    }
    return text.substr(i);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "0x" followed by what can start a hexadecimal number; from_chars alone would
// also take a sign, "inf" or "nan" there.
bool starts_with_hex_prefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
           (is_hex_digit(text[2]) || text[2] == '.');
}

}  // namespace

std::int64_t parse_integer_text(std::string_view text) {
    text = skip_space(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !is_digit(text[0])) {
        throw std::invalid_argument("invalid stoll argument");
    }
    // Accumulate the magnitude as unsigned so that INT64_MIN is reachable.
    constexpr std::uint64_t positive_limit = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t limit = negative ? positive_limit + 1 : positive_limit;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (!is_digit(c)) {
            break;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - digit) / 10) {
            overflow = true;  // keep scanning: the whole run of digits is consumed
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (overflow) {
        throw std::out_of_range("stoll argument out of range");
    }
    if (negative) {
        return static_cast<std::int64_t>(0 - magnitude);  // wraps to INT64_MIN exactly at the limit
    }
    return static_cast<std::int64_t>(magnitude);
}

double parse_floating_text(std::string_view text) {
    text = skip_space(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a "-" of its own: a second sign would flip the value.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        throw std::invalid_argument("invalid stold argument");
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double value = 0;
    std::from_chars_result result{first, std::errc::invalid_argument};
    if (starts_with_hex_prefix(text)) {
        result = std::from_chars(first + 2, last, value, std::chars_format::hex);
    }
    if (result.ec == std::errc::invalid_argument) {
        // Not a hexadecimal number after all: "0x" alone reads as the 0 before it.
        result = std::from_chars(first, last, value, std::chars_format::general);
    }
    if (result.ec == std::errc::invalid_argument) {
        throw std::invalid_argument("invalid stold argument");
    }
    if (result.ec == std::errc::result_out_of_range) {
        throw std::out_of_range("stold argument out of range");
    }
    return negative ? -value : value;
}

}  // namespace utils::json
