// Internal to the measurement peer: the path and the parameters of a request
// target. The engine appends "?th=..&r=.." to whatever URL a server record
// gives, so a target may hold two "?"; both parts count as parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelto_test::peers::measurement {

struct Target {
    std::string path;
    std::vector<std::pair<std::string, std::string>> parameters;  // in order, not decoded

    // Value of the first parameter named `name`.
    std::optional<std::string> parameter(std::string_view name) const;
    // The same read as a decimal number; empty when absent or not a number.
    std::optional<std::uint64_t> number(std::string_view name) const;
};

Target parse_target(std::string_view target);

// Decimal digits only, fitting in 64 bits; anything else gives nothing.
std::optional<std::uint64_t> parse_decimal(std::string_view text);

}  // namespace zelto_test::peers::measurement
