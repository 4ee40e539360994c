/*
 * Compares, checks and searches header text for the header maps and for the code that writes
 * header lines. Comparisons go through one ASCII lower-casing helper, so the map order and
 * equals_ignoring_case agree on which names are equal.
 */
#include "engine/network/http/headers.h"

#include <algorithm>

namespace network::http {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Unsigned comparison puts bytes from 0x80 up after ASCII whether or not char is signed.
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    });
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// The explicit length 6 keeps the NUL in the set; a view built from the bare literal would end
// there and let colons and blanks through.
bool is_valid_header_name(std::string_view name) {
    return !name.empty() &&
           name.find_first_of(std::string_view("\r\n\0: \t", 6)) == std::string_view::npos;
}

bool is_valid_header_value(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// With the list "keep-alive, Upgrade" and the token "upgrade", the first entry differs, " Upgrade"
// remains after the comma, and its trimmed text matches.
bool has_token(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (equals_ignoring_case(trim_blanks(list.substr(0, comma)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace network::http
