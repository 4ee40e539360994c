// How a URL travels (the url.mojom.Url type): as its text, with surrounding
// blanks and control characters and any tab or line break removed. A text
// that does not parse as an absolute URL, or is longer than kMaxUrlLength,
// travels as the empty text; a receiver refuses a non-empty text that does
// not parse.
//
// Parsing: a scheme (a letter, then letters, digits, "+", "-", "."), a colon,
// then for the network schemes (http, https, ws, wss, ftp) a host that is not
// empty, holds no forbidden character and has a port of at most 65535 when it
// names one. Other schemes (data:, about:, file:, blob:, ...) take any rest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace page_probe::ipc {

inline constexpr std::size_t kMaxUrlLength = 2 * 1024 * 1024;

// The text to send for `url`: the cleaned URL, or "" when it does not parse.
std::string url_for_wire(std::string_view url);

// True when `text` parses as an absolute URL (after cleaning).
bool is_valid_url(std::string_view text);

}  // namespace page_probe::ipc
