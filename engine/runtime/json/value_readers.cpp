// Lenient readers of single JSON values: numbers of every width, texts, flags.
#include "engine/runtime/json/value_readers.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/decimal_text.h"
#include "engine/runtime/json/json_errors.h"

namespace utils::json {
namespace {

using nlohmann::json;

// Null and [] stand for a value left out, which read_string and read_bool turn into their empty
// result. An array with elements is no marker, and neither is {}, so read_bool refuses both.
bool is_empty_marker(const json& node) {
    return node.is_null() || (node.is_array() && node.empty());
}

// Truncates toward zero into int64, saturating (NaN gives 0) so that no
// out-of-range conversion is ever evaluated.
std::int64_t truncate_to_int64(double value) {
    // 2^63 is exact as a double, while the largest int64, 2^63 - 1, would round up to it; hence
    // the bound is tested with >= before the cast.
    constexpr double two_pow_63 = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= two_pow_63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strictly less, because -2^63 itself fits int64 and may go through the cast.
    if (value < -two_pow_63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

// The unsigned 64-bit target keeps the whole [0, 2^64) range; negative values
// wrap as their int64 truncation does.
std::uint64_t truncate_to_uint64(double value) {
    constexpr double two_pow_64 = 18446744073709551616.0;
    // NaN fails value >= 0 and ends as 0 through the signed path below.
    if (value >= 0 && !std::isnan(value)) {
        if (value >= two_pow_64) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        return static_cast<std::uint64_t>(value);
    }
    // For example, -1.5 truncates to -1 and becomes 2^64 - 1, while -0.5 becomes 0.
    return static_cast<std::uint64_t>(truncate_to_int64(value));
}

// Converting a double outside the range of float is undefined, so overflow is handled first: 1e39
// becomes infinity. NaN fails both comparisons and stays NaN through the cast.
float narrow_to_float(double value) {
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

template <class T>
T floating_to(double value) {
    if constexpr (std::is_same_v<T, float>) {
        return narrow_to_float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        // A branch of its own, since going through int64 would hold 1e19 at 2^63 - 1.
        return truncate_to_uint64(value);
    } else {
        // For uint8_t, 300.7 truncates to 300 and is cut to 44; 1e30 saturates at 2^63 - 1, whose
        // low byte is 255.
        return static_cast<T>(truncate_to_int64(value));  // low bits of the truncation
    }
}

// Accepted kinds return from inside the switch; the refused ones break out to the one throw at the
// end, which does not return, so no fallback value is needed.
template <class T>
T number_from(const json& node) {
    constexpr bool is_floating = std::is_floating_point_v<T>;
    // 64-bit integers and double refuse booleans; float and the narrow
    // integers take them as 1 and 0.
    constexpr bool takes_boolean = sizeof(T) < 8;
    switch (node.type()) {
        case json::value_t::string: {
            const auto& text = node.get_ref<const std::string&>();
            if constexpr (is_floating) {
                return floating_to<T>(parse_floating_text(text));
            } else {
                return static_cast<T>(parse_integer_text(text));
            }
        }
        case json::value_t::null:
            return T{};
        case json::value_t::array:
            if (node.empty()) {
                return T{};
            }
            break;
        case json::value_t::boolean:
            if constexpr (takes_boolean) {
                return node.get<bool>() ? T{1} : T{0};
            }
            break;
        case json::value_t::number_integer:
            return static_cast<T>(node.get<std::int64_t>());
        case json::value_t::number_unsigned:
            // The library's parser stores non-negative integers as unsigned, so 2^64 - 1 reaches a
            // uint64_t target whole, whereas 70000 read into uint16_t leaves 4464.
            return static_cast<T>(node.get<std::uint64_t>());
        case json::value_t::number_float:
            return floating_to<T>(node.get<double>());
        default:
            break;
    }
    throw_type_mismatch("number", node);
}

}  // namespace

// The overloads fix the set of target types and keep the template private to this file. The
// conversion finishes before the assignment, so a throw leaves the target as it was.
void read_number(const json& node, std::uint8_t& target) {
    target = number_from<std::uint8_t>(node);
}
void read_number(const json& node, std::uint16_t& target) {
    target = number_from<std::uint16_t>(node);
}
void read_number(const json& node, std::uint32_t& target) {
    target = number_from<std::uint32_t>(node);
}
void read_number(const json& node, std::uint64_t& target) {
    target = number_from<std::uint64_t>(node);
}
void read_number(const json& node, std::int8_t& target) {
    target = number_from<std::int8_t>(node);
}
void read_number(const json& node, std::int16_t& target) {
    target = number_from<std::int16_t>(node);
}
void read_number(const json& node, std::int32_t& target) {
    target = number_from<std::int32_t>(node);
}
void read_number(const json& node, std::int64_t& target) {
    target = number_from<std::int64_t>(node);
}
void read_number(const json& node, double& target) {
    target = number_from<double>(node);
}
void read_number(const json& node, float& target) {
    target = number_from<float>(node);
}

void read_string(const json& node, std::string& target) {
    if (node.is_string()) {
        target = node.get_ref<const std::string&>();
    } else if (node.is_object()) {
        target = compact_text(node);
    } else if (is_empty_marker(node)) {
        target.clear();
    } else {
        throw_type_mismatch("string", node);
    }
}

void read_bool(const json& node, bool& target) {
    if (node.is_boolean()) {
        target = node.get<bool>();
    } else if (node.is_string()) {
        // The text is read as a number, not matched against words: "2" gives true and "0" false.
        target = parse_integer_text(node.get_ref<const std::string&>()) != 0;
    } else if (is_empty_marker(node)) {
        target = false;
    } else {
        throw_type_mismatch("boolean", node);
    }
}

}  // namespace utils::json
