// Range headers of the streams peer.
#include "support/peers/streams/byte_range.h"

#include <algorithm>
#include <charconv>

#include "support/peers/header_fields.h"

namespace zelto_test::peers::detail {
namespace {

// The whole text must be digits that fit: "", "12x", "-5" and a number too large for size_t all
// give nullopt.
std::optional<std::size_t> parse_position(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ByteRangeAnswer parse_byte_range(std::optional<std::string_view> header, std::size_t size) {
    ByteRangeAnswer whole;
    if (!header) {
        return whole;
    }
    std::string_view spec = trim_blanks(*header);
    constexpr std::string_view kUnit = "bytes=";
    if (!spec.starts_with(kUnit) || spec.find(',') != std::string_view::npos) {
        return whole;
    }
    spec = trim_blanks(spec.substr(kUnit.size()));
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) {
        return whole;
    }
    const std::string_view first_text = trim_blanks(spec.substr(0, dash));
    const std::string_view last_text = trim_blanks(spec.substr(dash + 1));

    ByteRangeAnswer answer;
    answer.kind = ByteRangeAnswer::Kind::partial;
    if (first_text.empty()) {
        // The last n bytes.
        const auto suffix = parse_position(last_text);
        if (!suffix) {
            return whole;
        }
        // An empty file has no last byte, and size - 1 below would wrap around.
        if (*suffix == 0 || size == 0) {
            answer.kind = ByteRangeAnswer::Kind::unsatisfiable;
            return answer;
        }
        // For 100 bytes, "-30" gives 70 to 99, and "-500" is cut to the whole file, 0 to 99, still
        // as a partial answer.
        answer.first = size - std::min(*suffix, size);
        answer.last = size - 1;
        return answer;
    }
    const auto first = parse_position(first_text);
    if (!first) {
        return whole;
    }
    // Stays like this for "a-". The 0 for an empty file is never handed out, since every first
    // position is then past the end.
    std::size_t last = size == 0 ? 0 : size - 1;
    if (!last_text.empty()) {
        const auto given = parse_position(last_text);
        // Compared before the cut to the end: "200-300" of 100 bytes must come out unsatisfiable,
        // while a last of 99 would make it look reversed, like "5-3", which gets the whole file.
        if (!given || *given < *first) {
            return whole;
        }
        last = std::min(last, *given);
    }
    if (*first >= size) {
        answer.kind = ByteRangeAnswer::Kind::unsatisfiable;
        return answer;
    }
    answer.first = *first;
    answer.last = last;
    return answer;
}

}  // namespace zelto_test::peers::detail
