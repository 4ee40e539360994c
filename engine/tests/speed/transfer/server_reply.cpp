/*
 * Extracts the few reply headers a measurement uses into a Headers value. Each field is read
 * independently: a missing or malformed header leaves its own field empty and does not affect the
 * others.
 */
#include "engine/tests/speed/transfer/server_reply.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace test_manager::common {

namespace {

std::optional<std::string_view> find(const network::http::ResponseHeaders& headers,
                                     std::string_view name) {
    const auto it = headers.find(name);
    if (it == headers.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Digits only; a value past 64 bits reads as 0 (the reader's error is dropped).
std::optional<std::uint64_t> read_length(std::string_view text) {
    // The empty test is needed because all_of is true for an empty range.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checks before multiplying, so value never wraps. At value 1844674407370955161 a last
        // digit of 5 still fits, giving the 64-bit maximum, while 6 returns 0.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return 0;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

Headers parseServerReply(const network::http::ResponseHeaders& headers) {
    Headers reply;
    if (const auto server = find(headers, "Server")) {
        // Copies the text, so the result does not depend on the headers' lifetime.
        reply.server = std::string(*server);
    }
    if (const auto identifier = find(headers, "zeltoServer-Identifier")) {
        reply.server_identifier = std::string(*identifier);
    }
    if (const auto length = find(headers, "Content-Length")) {
        reply.content_length = read_length(*length);
    }
    // The length is tested first because the copy writes as many bytes as the text holds; they are
    // taken raw, without decoding.
    if (const auto id = find(headers, "zelto-Connection-ID"); id && id->size() == 8) {
        ConnectionId value{};
        std::ranges::copy(*id, value.begin());
        reply.connection_id = value;
    }
    return reply;
}

}  // namespace test_manager::common
