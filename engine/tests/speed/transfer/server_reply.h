// test_manager::common::Headers: what a measurement server's reply says
// about itself, read from its headers (names compared without case).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/network/http/headers.h"
#include "engine/tests/speed/transfer/connection_id.h"

namespace test_manager::common {

struct Headers {
    // "Content-Length" of decimal digits only; 0 when it overflows 64 bits.
    std::optional<std::uint64_t> content_length;
    // "zelto-Connection-ID" when exactly 8 bytes long.
    std::optional<ConnectionId> connection_id;
    std::optional<std::string> server;             // "Server"
    std::optional<std::string> server_identifier;  // "zeltoServer-Identifier"

    friend bool operator==(const Headers&, const Headers&) = default;
};

Headers parseServerReply(const network::http::ResponseHeaders& headers);

}  // namespace test_manager::common
