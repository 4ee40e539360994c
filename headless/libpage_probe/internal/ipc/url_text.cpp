// The URL text rule of the wire.
#include "headless/libpage_probe/internal/ipc/url_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace page_probe::ipc {

namespace {

// Cleans a URL's text and decides whether it counts as absolute. Both public functions run clean
// and then parses: one returns the cleaned text, the other just the verdict. parses checks length
// and scheme, and hands the rest to is_valid_authority for network schemes only. The character
// tests are ASCII ranges, independent of the locale.
bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as blanks.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string clean(std::string_view url) {
    while (!url.empty() && is_blank(url.front())) {
        url.remove_prefix(1);
    }
    while (!url.empty() && is_blank(url.back())) {
        url.remove_suffix(1);
    }
    std::string text;
    text.reserve(url.size());
    // Tabs and line breaks go from the middle as well; inner spaces stay and are left to the host
    // check.
    for (char c : url) {
        if (c != '\t' && c != '\n' && c != '\r') {
            text.push_back(c);
        }
    }
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

bool is_network_scheme(std::string_view scheme) {
    constexpr std::array<std::string_view, 5> kSchemes{"http", "https", "ws", "wss", "ftp"};
    return std::ranges::find(kSchemes, scheme) != kSchemes.end();
}

bool is_valid_port(std::string_view port) {
    if (!std::ranges::all_of(port, is_digit)) {
        return false;
    }
    // Leading zeros do not count towards the length: "000080" becomes "80". An empty port or one
    // of zeros only ends up empty, with value 0, and passes.
    port.remove_prefix(std::min(port.find_first_not_of('0'), port.size()));
    unsigned value = 0;
    std::from_chars(port.data(), port.data() + port.size(), value);
    // The length test catches numbers too large for from_chars, which leaves value at 0 on
    // overflow. "65536" has five digits and fails on the value.
    return port.size() <= 5 && value <= 65535;
}

bool is_valid_authority(std::string_view rest) {
    // Slashes and backslashes after the scheme are all part of "//".
    rest.remove_prefix(std::min(rest.find_first_not_of("/\\"), rest.size()));
    std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
    // User info ends at the last "@", so in "a@b@host" the host is "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        // Refuses a bracket that is never closed and the empty "[]".
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return false;
            }
            port = after.substr(1);
        }
        if (!std::ranges::all_of(host, [](char c) {
                return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                       c == ':' || c == '.';
            })) {
            return false;
        }
    } else {
        // The last colon splits off the port: "example.com:8080" gives "example.com" and "8080".
        if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        constexpr std::string_view kForbidden = " \"<>[]^`{|}%";
        if (host.find_first_of(kForbidden) != std::string_view::npos ||
            std::ranges::any_of(host,
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            return false;
        }
    }
    return !host.empty() && is_valid_port(port);
}

bool parses(const std::string& text) {
    if (text.empty() || text.size() > kMaxUrlLength || !is_alpha(text.front())) {
        return false;
    }
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string_view scheme(text.data(), colon);
    if (!std::ranges::all_of(scheme, [](char c) {
            return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.';
        })) {
        return false;
    }
    // The scheme is lowered for the lookup only; the text keeps its case.
    if (is_network_scheme(lower(scheme))) {
        return is_valid_authority(std::string_view(text).substr(colon + 1));
    }
    return true;
}

}  // namespace

std::string url_for_wire(std::string_view url) {
    std::string text = clean(url);
    return parses(text) ? text : std::string();
}

bool is_valid_url(std::string_view text) {
    return parses(clean(text));
}

}  // namespace page_probe::ipc
