// Internal to the measurement peer: reading a request head (request line and
// header fields) off the front of a byte buffer. The body is left in the
// buffer: the peer streams it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/peers/http_peer.h"

namespace zelto_test::peers::measurement {

struct RequestHead {
    std::string method;
    std::string target;
    std::string version;  // "HTTP/1.1"
    HeaderList headers;

    // First value of the header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    // Whether a comma-separated header holds `token` (case ignored).
    bool header_has_token(std::string_view name, std::string_view token) const;
};

enum class HeadStatus { need_more, done, failed, too_large };

// Largest request head the peer reads.
inline constexpr std::size_t kMaxHead = 64 * 1024;

// Takes one complete head from the front of `buffer` into `head` and erases
// its bytes, up to and with the empty line; other results leave both as
// they were.
HeadStatus take_head(std::string& buffer, RequestHead& head);

// "Content-Length" read strictly: decimal digits only. Empty when absent or
// malformed.
std::optional<std::uint64_t> content_length(const RequestHead& head);

}  // namespace zelto_test::peers::measurement
