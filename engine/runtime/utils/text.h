// Text helpers: digit checks, trimming, splitting at a token and joining.
#pragma once

#include <expected>
#include <sstream>
#include <string>
#include <string_view>

namespace utils {

// True when the text is not empty and every character is a decimal digit.
bool is_all_digits(std::string_view text);

// The text without its trailing blanks, tabs, carriage returns and line feeds;
// nothing is removed at the front.
std::string trim_right(const std::string& text);

// The part of `text` before the first occurrence of `token`; `text` becomes the
// rest from the token on, or after it when `consume` is set. An empty token is
// found at position 0. When the token is absent, `text` is left unchanged and
// the error is "Could not find expected token: <token>".
std::expected<std::string_view, std::string> split_at_token(std::string_view& text,
                                                            std::string_view token, bool consume);

// As split_at_token, but an absent token gives the whole text and leaves
// `text` empty.
std::string_view split_or_rest(std::string_view& text, std::string_view token, bool consume);

// The parts written one after the other with `separator` between them; nothing
// is trimmed ("https://host/" and "path" joined by "/" give two slashes).
template <typename First, typename... Rest>
std::string join(std::string_view separator, const First& first, const Rest&... rest) {
    std::ostringstream out;
    out << first;
    ((out << separator << rest), ...);
    static_cast<void>(separator);  // unused when there is only `first`
    return out.str();
}

}  // namespace utils
