/*
 * Serves one connection: bytes gather in a buffer, each whole request is taken off its front and
 * handed to a callback, and a false from the callback ends the loop. The buffer outlives the
 * single request, so requests sent back to back are answered in order. Replies leave in pieces
 * under a byte budget.
 */
#include "support/peers/request_loop.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "support/peers/http_wire.h"

namespace zelto_test::peers::detail {
namespace {

// Reads into `buffer` until a whole request can be taken from its front;
// what follows it stays there for the next.
bool read_request(ConnectionStream& stream, std::string& buffer, RecordedRequest& request) {
    char chunk[16384];
    // Tried before any read: the buffer may already hold the next request, and a client awaiting
    // its answer would send nothing more.
    ParseStatus status = take_request(buffer, request);
    while (status == ParseStatus::need_more) {
        const std::size_t n = stream.read_some(chunk, sizeof(chunk));
        if (n == 0) {
            break;
        }
        buffer.append(chunk, n);
        status = take_request(buffer, request);
    }
    return status == ParseStatus::done;
}

}  // namespace

void serve_requests(int fd, SSL_CTX* tls, const StopSignal& stop, const Answer& answer) {
    ConnectionStream stream(fd, tls, stop);
    std::string buffer;
    while (stream.usable()) {
        RecordedRequest request;
        if (!read_request(stream, buffer, request) || !answer(stream, request)) {
            return;
        }
    }
}

bool send_reply(ConnectionStream& stream, const Reply& reply, const StopSignal& stop) {
    std::size_t budget = reply.cut_after;
    for (const auto& piece : reply_pieces(reply)) {
        if (piece.delay_before.count() > 0 && !stop.sleep_for(piece.delay_before)) {
            return false;
        }
        // With cut_after 10 and pieces of 6 and 8 bytes, 6 go out, then 4, and the short second
        // piece reports the cut.
        const std::size_t size = std::min(piece.bytes.size(), budget);
        if (stream.write(std::string_view(piece.bytes).substr(0, size)) < size) {
            return false;
        }
        budget -= size;
        if (size < piece.bytes.size()) {
            return false;  // cut
        }
    }
    return true;
}

}  // namespace zelto_test::peers::detail
