// Request targets of the measurement peer.
#include "support/peers/measurement/measurement_target.h"

#include <charconv>

namespace zelto_test::peers::measurement {

// Splits a request target into its path and its raw name and value pairs, and looks the pairs up
// by name. parse_target fills a Target; parameter then scans the list from the front, and number
// hands the text it finds to parse_decimal. An absent parameter and a malformed number both come
// back empty from number, so a caller that must tell them apart has to ask parameter.
std::optional<std::string> Target::parameter(std::string_view name) const {
    for (const auto& [key, value] : parameters) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> Target::number(std::string_view name) const {
    const auto value = parameter(name);
    return value ? parse_decimal(*value) : std::nullopt;
}

Target parse_target(std::string_view target) {
    Target parsed;
    const std::size_t query = target.find('?');
    parsed.path = target.substr(0, query);
    if (query == std::string_view::npos) {
        return parsed;
    }
    std::string_view rest = target.substr(query + 1);
    while (!rest.empty()) {
        // Cutting at "?" as well as "&" turns "size=1000?th=3" into two items. With "&" alone the
        // value of size would be "1000?th=3", which number refuses.
        const std::size_t end = rest.find_first_of("&?");
        const std::string_view item = rest.substr(0, end);
        if (!item.empty()) {
            const std::size_t equals = item.find('=');
            parsed.parameters.emplace_back(std::string(item.substr(0, equals)),
                                           equals == std::string_view::npos
                                               ? std::string()
                                               : std::string(item.substr(equals + 1)));
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return parsed;
}

std::optional<std::uint64_t> parse_decimal(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first byte it cannot use and still reports success, so "12a" is
    // refused only by the comparison of end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace zelto_test::peers::measurement
