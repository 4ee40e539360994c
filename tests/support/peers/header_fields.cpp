/*
 * Cuts HTTP request heads and header values into parts and compares names without regard to case.
 * split_request_head() fills the header list that find_header() searches, and has_token() then
 * looks inside a comma-separated value. No state is kept between calls.
 */
#include "support/peers/header_fields.h"

#include <algorithm>
#include <cctype>

namespace zelto_test::peers::detail {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool has_token(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        // For "keep-alive, Close" and the token "close", the first piece fails; the second,
        // trimmed of its blank, matches. Without a comma the whole value is one piece.
        if (equal_ignoring_case(trim_blanks(value.substr(0, comma)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
    return false;
}

std::optional<std::string> find_header(const HeaderList& headers, std::string_view name) {
    for (const auto& [field, value] : headers) {
        if (equal_ignoring_case(field, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// On false, parts may already hold the request line and some of the fields, so callers use it only
// after true.
bool split_request_head(std::string_view text, HeadParts& parts) {
    const std::size_t line_end = text.find("\r\n");
    const std::string_view line = text.substr(0, line_end);
    const std::size_t first = line.find(' ');
    // If there was no first space, first + 1 wraps to 0 and this search finds nothing either.
    const std::size_t second = line.find(' ', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) {
        return false;
    }
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the two characters from 4.
    parts.method = line.substr(0, first);
    parts.target = line.substr(first + 1, second - first - 1);
    parts.version = line.substr(second + 1);
    parts.headers.clear();
    std::string_view rest = line_end == std::string_view::npos ? "" : text.substr(line_end + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        const std::size_t colon = field.find(':');
        // An empty line has no colon and fails here too, which is why the head must come without
        // its closing blank line.
        if (colon == std::string_view::npos || colon == 0) {
            return false;
        }
        parts.headers.emplace_back(std::string(field.substr(0, colon)),
                                   std::string(trim_blanks(field.substr(colon + 1))));
        rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
    }
    return true;
}

}  // namespace zelto_test::peers::detail
