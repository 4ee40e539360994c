// Internal to the peers: request heads and header fields as text, shared by
// the HTTP and measurement peers' readers. Pure functions, no sockets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/peers/http_peer.h"

namespace zelto_test::peers::detail {

bool equal_ignoring_case(std::string_view a, std::string_view b);

// Without the spaces and tabs at both ends.
std::string_view trim_blanks(std::string_view text);

// Whether the comma-separated `value` holds `token` (case ignored).
bool has_token(std::string_view value, std::string_view token);

// The value of the first field called `name` (case ignored).
std::optional<std::string> find_header(const HeaderList& headers, std::string_view name);

// The parts of a request head (request line and header fields, without the
// empty line); field values come trimmed. False when the request line has no
// two spaces or a field has no name. What else makes a head valid is the
// caller's.
struct HeadParts {
    std::string method;
    std::string target;
    std::string version;
    HeaderList headers;
};
bool split_request_head(std::string_view text, HeadParts& parts);

}  // namespace zelto_test::peers::detail
