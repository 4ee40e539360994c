// The lenient JSON readers and writers shared by the records and the
// web-service messages. Input: one byte whose lowest bit picks what the rest is.
//   0: a number text, read by the decimal conversions and by the C library;
//   1: a JSON document, read by every reader at its root and first level.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/decimal_text.h"
#include "engine/runtime/json/field_access.h"
#include "engine/runtime/json/mask_members.h"
#include "engine/runtime/json/value_readers.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;
using nlohmann::json;

// The decimal conversions read what strtoll and strtod read (in the C locale,
// which a fuzz program never leaves).
void compare_with_c_library(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long c_integer = std::strtoll(text.c_str(), &end, 10);
    const bool c_integer_read = end != text.c_str();
    const bool c_integer_range = errno == ERANGE;
    try {
        const std::int64_t integer = utils::json::parse_integer_text(text);
        check(c_integer_read && !c_integer_range && integer == c_integer,
              "an integer text reads as strtoll reads it");
    } catch (const std::invalid_argument&) {
        check(!c_integer_read, "an integer text that strtoll reads is no invalid argument");
    } catch (const std::out_of_range&) {
        check(c_integer_read && c_integer_range, "an integer out of range for strtoll too");
    }

    errno = 0;
    const double c_floating = std::strtod(text.c_str(), &end);
    const bool c_floating_read = end != text.c_str();
    const bool c_floating_range = errno == ERANGE;
    try {
        const double floating = utils::json::parse_floating_text(text);
        check(c_floating_read, "a floating text that strtod does not read is an invalid argument");
        if (c_floating_range) {
            // strtod also flags subnormal results; overflow and underflow to
            // zero must be refused.
            check(c_floating != 0 && !std::isinf(c_floating),
                  "a floating text out of range for strtod is out of range");
        } else {
            check(floating == c_floating || (std::isnan(floating) && std::isnan(c_floating)),
                  "a floating text reads as strtod reads it");
        }
    } catch (const std::invalid_argument&) {
        check(!c_floating_read, "a floating text that strtod reads is no invalid argument");
    } catch (const std::out_of_range&) {
        check(c_floating_read && c_floating_range, "a floating text out of range for strtod too");
    }
}

// Equality in which NaN equals NaN, also inside lists.
template <class T>
bool same_value(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (requires { a.front(); }) {
        return std::ranges::equal(a, b,
                                  [](const auto& x, const auto& y) { return same_value(x, y); });
    } else {
        return a == b;
    }
}

// Reads `node` into T. A reader that throws leaves the target as it was; a
// value it read is written by set_field and read back the same.
template <class T>
void read_as(const json& node, const T& sentinel) {
    T target = sentinel;
    try {
        utils::json::read_value(node, target);
    } catch (const std::exception&) {
        check(same_value(target, sentinel), "a failed read leaves the target unchanged");
        return;
    }
    json object = json::object();
    utils::json::set_field(object, "k", target);
    T again = sentinel;
    utils::json::read_field(object, "k", again);
    check(same_value(again, target), "a written value reads back the same");
}

template <class T>
void read_number_as(const json& node) {
    read_as<T>(node, T{42});
    T target{42};
    try {
        utils::json::read_number(node, target);
    } catch (const std::exception&) {
        if (node.is_boolean()) {
            check(sizeof(T) == 8, "only 64-bit targets refuse a boolean");
        }
        return;
    }
    if (node.is_number_integer()) {  // signed and unsigned alike
        const T expected = node.is_number_unsigned() ? static_cast<T>(node.get<std::uint64_t>())
                                                     : static_cast<T>(node.get<std::int64_t>());
        check(same_value(target, expected), "an integer is cut to the target's width");
    } else if (node.is_boolean()) {
        check(sizeof(T) < 8 && target == static_cast<T>(node.get<bool>() ? 1 : 0),
              "a boolean is 1 or 0 for a narrow target");
    }
}

void read_node(const json& node) {
    read_number_as<std::uint8_t>(node);
    read_number_as<std::uint16_t>(node);
    read_number_as<std::uint32_t>(node);
    read_number_as<std::uint64_t>(node);
    read_number_as<std::int8_t>(node);
    read_number_as<std::int16_t>(node);
    read_number_as<std::int32_t>(node);
    read_number_as<std::int64_t>(node);
    read_number_as<double>(node);
    read_number_as<float>(node);
    read_as<bool>(node, true);
    read_as<std::string>(node, "sentinel");
    read_as<std::vector<std::int32_t>>(node, {7});
    read_as<std::vector<std::uint8_t>>(node, {7});
    read_as<std::vector<double>>(node, {7});
    read_as<std::vector<std::string>>(node, {"sentinel"});
    read_as<std::map<std::string, std::string>>(node, {{"s", "sentinel"}});

    std::optional<std::int32_t> optional;
    try {
        utils::json::read_optional_field(node, "k", optional);
    } catch (const std::exception&) {
    }
}

void check_writers(const json& document) {
    // The parser lets no text through that is not UTF-8, so writing never
    // fails here.
    const std::string text = utils::json::compact_text(document);
    check(json::parse(text) == document, "compact text reads back the same document");

    json masked = document;
    utils::json::mask_members(masked, [](std::string_view name) { return name == "token"; });
    std::vector<const json*> open = {&masked};
    while (!open.empty()) {
        const json& node = *open.back();
        open.pop_back();
        if (node.is_object()) {
            for (const auto& [name, value] : node.items()) {
                if (name == "token") {
                    check(value == utils::json::kMaskedValue, "a secret member is masked");
                } else {
                    open.push_back(&value);
                }
            }
        } else if (node.is_array()) {
            for (const json& element : node) {
                open.push_back(&element);
            }
        }
    }
}

void read_document(std::string_view text) {
    // Documents nest no deeper than the engine's own parse admits: writing,
    // comparing and masking recurse once per level.
    constexpr int kMaxDepth = 256;
    bool too_deep = false;
    const json document = json::parse(
        text,
        [&](int depth, json::parse_event_t, json&) {
            too_deep = too_deep || depth > kMaxDepth;
            return !too_deep;
        },
        false);
    if (too_deep || document.is_discarded()) {
        return;
    }
    read_node(document);
    if (document.is_structured()) {
        for (const json& child : document) {
            read_node(child);
        }
    }
    check_writers(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        compare_with_c_library(text);
    } else {
        read_document(text);
    }
    return 0;
}
