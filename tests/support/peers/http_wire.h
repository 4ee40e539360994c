// Internal to the HTTP peer: reading requests off a byte buffer and cutting a
// Reply into the pieces it is sent in. Pure functions, no sockets.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "support/peers/http_peer.h"

namespace zelto_test::peers::detail {

enum class ParseStatus { need_more, done, failed };

// Largest request head the peer accepts.
inline constexpr std::size_t kMaxRequestHead = 64 * 1024;

// Takes one complete request from the front of `buffer` into `request` and
// erases its bytes. need_more leaves both untouched.
ParseStatus take_request(std::string& buffer, RecordedRequest& request);

// One piece of a reply, sent after waiting `delay_before`.
struct ReplyPiece {
    std::chrono::milliseconds delay_before{0};
    std::string bytes;
};

// The reply as pieces: the head (and the body when there is no body delay), or
// the head then the body or each chunk separated by body_delay. The first
// piece carries the reply's delay.
std::vector<ReplyPiece> reply_pieces(const Reply& reply);

// Whether the connection stays open after answering `request` with `reply`.
bool keeps_alive(const RecordedRequest& request, const Reply& reply);

}  // namespace zelto_test::peers::detail
