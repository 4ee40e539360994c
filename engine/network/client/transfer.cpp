#include "engine/network/client/transfer.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/network/http/response_parser.h"
#include "engine/network/socket/socket_awaiter.h"
#include "engine/network/socket/socket_callback.h"
#include "engine/network/socket/socket_operations.h"

namespace network::http {

namespace {

using utils::event_loop::ResumeReason;
using Result = BaseSocket::OperationResult;

constexpr int watch_write = zelto::SocketWatcher::Writable | zelto::SocketWatcher::Error;
constexpr int watch_read = zelto::SocketWatcher::Readable | zelto::SocketWatcher::Error;

// A request whose bytes are in memory goes out in writes of up to this many
// bytes (the socket takes what its buffer holds), in as many pieces.
constexpr std::size_t gather_limit = 4u << 20;
constexpr std::size_t gather_pieces = 64;

// Sends a request that shows its bytes in place (pieces()) through a socket
// that gathers: no copy into a write buffer, one write per socket buffer.
utils::async::Task<RequestOutcome> send_pieces(BaseRequest& request, SocketAwaiter& awaiter,
                                               const SessionOptions& options) {
    std::array<std::string_view, gather_pieces> pieces;
    std::size_t count = 0;
    std::size_t length = 0;
    bool written = false;
    // The pieces stay as they are until the write is done, so a write
    // retried after WouldBlock offers the same bytes.
    SocketCallback callback(utils::network::EventType::Writing, options, [&](BaseSocket* socket) {
        return socket->write_pieces(std::span(pieces).first(count), length);
    });
    while ((count = request.pieces(pieces, gather_limit)) > 0) {
        // Pieces without a byte leave nothing to send; a write of them sends
        // nothing and moves nothing, so it would be offered again for ever.
        if (std::ranges::all_of(std::span(pieces).first(count),
                                [](std::string_view piece) { return piece.empty(); })) {
            break;
        }
        const ResumeReason reason = co_await perform_socket_operation(awaiter, callback);
        if (reason != ResumeReason::Ok) {
            co_return RequestOutcome{error_from_reason(reason, ErrorCode::SocketError), written};
        }
        request.seek(static_cast<std::int64_t>(length));
        written = written || length > 0;
    }
    co_return RequestOutcome{std::nullopt, written};
}

}  // namespace

utils::async::Task<RequestOutcome> wait_for_request(BaseRequest& request, Connection& connection,
                                                    const SessionOptions& options,
                                                    utils::event_loop::AsyncContext* context) {
    SocketAwaiter awaiter(context, connection, watch_write);
    std::array<std::string_view, 1> probe;
    if (connection.socket && connection.socket->gathers() &&
        request.pieces(probe, gather_limit) > 0) {
        co_return co_await send_pieces(request, awaiter, options);
    }
    std::vector<char> buffer(std::max<std::size_t>(options.write_buffer_size, 1), '\0');
    std::size_t filled = buffer.size();
    std::size_t sent = buffer.size();
    std::size_t length = 0;
    bool written = false;
    // The length is set again for every call, so a write retried after
    // WouldBlock offers the same bytes (as TLS requires).
    SocketCallback callback(utils::network::EventType::Writing, options, [&](BaseSocket* socket) {
        length = filled;
        return socket->write(reinterpret_cast<const std::byte*>(buffer.data()), length);
    });
    for (;;) {
        if (sent != filled) {
            request.seek(static_cast<std::int64_t>(sent) - static_cast<std::int64_t>(filled));
        }
        filled = request.read(buffer.data(), buffer.size());
        if (filled == 0) {
            co_return RequestOutcome{std::nullopt, written};
        }
        const ResumeReason reason = co_await perform_socket_operation(awaiter, callback);
        if (reason != ResumeReason::Ok) {
            co_return RequestOutcome{error_from_reason(reason, ErrorCode::SocketError), written};
        }
        sent = length;
        written = written || sent > 0;
    }
}

utils::async::Task<ResponseOutcome> wait_for_response(BaseResponse& response, Method method,
                                                      Connection& connection,
                                                      const SessionOptions& options,
                                                      utils::event_loop::AsyncContext* context) {
    SocketAwaiter awaiter(context, connection, watch_read);
    std::vector<char> buffer(std::max<std::size_t>(options.read_buffer_size, 1));
    std::size_t length = buffer.size();
    SocketCallback callback(utils::network::EventType::Reading, options, [&](BaseSocket* socket) {
        length = buffer.size();
        return socket->read(reinterpret_cast<std::byte*>(buffer.data()), length);
    });
    ResponseParser parser(response, method);
    bool trailing_bytes = false;
    while (parser.status() == ResponseParser::Status::NeedMore) {
        const ResumeReason reason = co_await perform_socket_operation(awaiter, callback);
        if (reason != ResumeReason::Ok) {
            co_return ResponseOutcome{error_from_reason(reason, ErrorCode::SocketError), false};
        }
        if (length == 0) {
            // The peer ended the stream: the parse ends here, complete or not,
            // instead of reading again without progress.
            parser.end_of_stream();
            break;
        }
        const ResponseParser::Result fed = parser.feed(std::string_view(buffer.data(), length));
        trailing_bytes = fed.consumed < length;
    }
    if (parser.status() != ResponseParser::Status::Done) {
        const ResumeReason reason =
            parser.reason() == ResumeReason::Ok ? ResumeReason::Error : parser.reason();
        co_return ResponseOutcome{error_from_reason(reason, ErrorCode::SocketError), false};
    }
    // A stream that ended, or bytes the server sent behind the response,
    // leave nothing a next exchange could trust.
    const bool reusable = parser.keeps_connection() && !trailing_bytes && length != 0 &&
                          awaiter.connection != nullptr;
    co_return ResponseOutcome{std::nullopt, reusable};
}

}  // namespace network::http
