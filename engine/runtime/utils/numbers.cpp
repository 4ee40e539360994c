/*
 * Reads unsigned decimal numbers through one template shared by the 16-bit and 64-bit overloads.
 */
#include "engine/runtime/utils/numbers.h"

#include <charconv>
#include <system_error>

namespace utils {

namespace {

template <typename Unsigned>
std::expected<void, std::string> parse_unsigned(std::string_view text, Unsigned& value) {
    Unsigned parsed{};
    // The target type sets the limit: "70000" is out of range for 16 bits but valid for 64. The
    // end pointer goes unused, so "80/x" gives 80.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{}) {
        return std::unexpected("Failed parse int: " + std::make_error_code(error).message());
    }
    value = parsed;
    return {};
}

}  // namespace

std::expected<void, std::string> parse_int(std::string_view text, std::uint16_t& value) {
    return parse_unsigned(text, value);
}

std::expected<void, std::string> parse_int(std::string_view text, std::uint64_t& value) {
    return parse_unsigned(text, value);
}

}  // namespace utils
