// Request reading and reply cutting of the HTTP peer.
#include "support/peers/http_wire.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "support/peers/header_fields.h"

namespace zelto_test::peers::detail {
namespace {

// The parts are moved into `request` before the final check, so a false return can leave it partly
// filled; take_request passes a local for that reason.
bool parse_head(std::string_view head, RecordedRequest& request) {
    HeadParts parts;
    if (!split_request_head(head, parts)) {
        return false;
    }
    request.method = std::move(parts.method);
    request.target = std::move(parts.target);
    request.version = std::move(parts.version);
    request.headers = std::move(parts.headers);
    return request.method.size() > 0 && request.version.starts_with("HTTP/");
}

// Decodes a chunked body starting at `pos`; on done, `pos` is past the trailer.
ParseStatus take_chunked(std::string_view data, std::size_t& pos, std::string& body) {
    // Each round decodes one chunk. `pos` and `body` move on even if a later chunk is still
    // incomplete; that progress is dropped, since take_request parses again from the head on its
    // next call.
    for (;;) {
        const std::size_t line_end = data.find("\r\n", pos);
        if (line_end == std::string_view::npos) {
            return ParseStatus::need_more;
        }
        std::string_view size_text = data.substr(pos, line_end - pos);
        // Drops a chunk extension: "4;x=1" becomes "4". Without a semicolon find gives npos and
        // the whole text stays.
        size_text = size_text.substr(0, size_text.find(';'));
        std::size_t size = 0;
        const auto [end, error] =
            std::from_chars(size_text.data(), size_text.data() + size_text.size(), size, 16);
        // Text that does not begin with a hex digit and a size too large for size_t both end up
        // here.
        if (error != std::errc() || size_text.empty()) {
            return ParseStatus::failed;
        }
        pos = line_end + 2;
        if (size == 0) {
            // Trailer fields, then the empty line.
            for (;;) {
                const std::size_t trailer_end = data.find("\r\n", pos);
                if (trailer_end == std::string_view::npos) {
                    return ParseStatus::need_more;
                }
                // A line that ends where it starts is the empty one. After the size line of
                // "0\r\n\r\n" this holds at once, and `pos` ends up behind the last byte.
                const bool empty = trailer_end == pos;
                pos = trailer_end + 2;
                if (empty) {
                    return ParseStatus::done;
                }
            }
        }
        if (data.size() < pos + size + 2) {
            return ParseStatus::need_more;
        }
        body.append(data.substr(pos, size));
        if (data.substr(pos + size, 2) != "\r\n") {
            return ParseStatus::failed;
        }
        // Skips the data and its line end: for "3\r\nabc\r\n" that is five bytes from the "a", to
        // the next size line.
        pos += size + 2;
    }
}

}  // namespace

ParseStatus take_request(std::string& buffer, RecordedRequest& request) {
    const std::size_t head_end = buffer.find("\r\n\r\n");
    if (head_end == std::string::npos) {
        // Without an empty line yet, a buffer of exactly kMaxRequestHead bytes still waits for
        // more and one byte above it fails.
        return buffer.size() > kMaxRequestHead ? ParseStatus::failed : ParseStatus::need_more;
    }
    // Parsing into a local keeps the caller's request and buffer unchanged on failure as well as
    // on need_more.
    RecordedRequest parsed;
    if (!parse_head(std::string_view(buffer).substr(0, head_end), parsed)) {
        return ParseStatus::failed;
    }
    std::size_t pos = head_end + 4;
    const auto encoding = parsed.header("Transfer-Encoding");
    const auto length = parsed.header("Content-Length");
    // Chunked coding wins over Content-Length when both are present, as HTTP/1.1 prescribes.
    if (encoding && has_token(*encoding, "chunked")) {
        const ParseStatus status = take_chunked(buffer, pos, parsed.body);
        if (status != ParseStatus::done) {
            return status;
        }
    } else if (length) {
        std::size_t size = 0;
        const auto [end, error] =
            std::from_chars(length->data(), length->data() + length->size(), size);
        // The number must fill the whole value: for "12x" the parse stops at the "x" and the
        // request fails.
        if (error != std::errc() || end != length->data() + length->size()) {
            return ParseStatus::failed;
        }
        if (buffer.size() < pos + size) {
            return ParseStatus::need_more;
        }
        parsed.body = buffer.substr(pos, size);
        pos += size;
    }
    // Erases exactly this request, so a pipelined one moves to the front for the next call. With
    // neither length nor chunked coding the body is empty and `pos` is still just behind the head.
    buffer.erase(0, pos);
    // Moved field by field because the record also carries the connection number and index, which
    // a whole assignment would overwrite.
    request.method = std::move(parsed.method);
    request.target = std::move(parsed.target);
    request.version = std::move(parsed.version);
    request.headers = std::move(parsed.headers);
    request.body = std::move(parsed.body);
    return ParseStatus::done;
}

std::vector<ReplyPiece> reply_pieces(const Reply& reply) {
    std::vector<ReplyPiece> pieces;
    // A raw reply goes out as it stands: status, headers, framing, chunks and body delay are all
    // ignored.
    if (reply.raw) {
        pieces.push_back({reply.delay, *reply.raw});
        return pieces;
    }
    std::string head = fmt::format("HTTP/1.1 {} {}\r\n", reply.status, reply.reason);
    bool has_connection = false;
    for (const auto& [name, value] : reply.headers) {
        head += fmt::format("{}: {}\r\n", name, value);
        has_connection = has_connection || equal_ignoring_case(name, "Connection");
    }
    // A Connection header given by the test takes precedence, so the head never gets a second one
    // from here.
    if (!has_connection && (reply.close || reply.framing == Reply::Framing::until_close)) {
        head += "Connection: close\r\n";
    }
    switch (reply.framing) {
        case Reply::Framing::content_length:
            head += fmt::format("Content-Length: {}\r\n", reply.body.size());
            break;
        case Reply::Framing::chunked:
            head += "Transfer-Encoding: chunked\r\n";
            break;
        // No length is announced; the close of the connection marks the end of the body.
        case Reply::Framing::until_close:
            break;
    }
    head += "\r\n";
    pieces.push_back({reply.delay, std::move(head)});

    std::vector<std::string> body_parts;
    if (reply.framing == Reply::Framing::chunked) {
        std::string_view rest = reply.body;
        // Sizes are used in order and clipped to what is left; what the list does not cover
        // becomes one last chunk. "Wikipedia" with {4} gives "4\r\nWiki\r\n", then
        // "5\r\npedia\r\n". Surplus sizes are ignored once the body is used up.
        for (std::size_t size : reply.chunks) {
            if (rest.empty()) {
                break;
            }
            size = std::min(size, rest.size());
            body_parts.push_back(fmt::format("{:x}\r\n{}\r\n", size, rest.substr(0, size)));
            rest.remove_prefix(size);
        }
        if (!rest.empty()) {
            body_parts.push_back(fmt::format("{:x}\r\n{}\r\n", rest.size(), rest));
        }
        // The closing chunk is written for an empty body too. It is a part of its own, so a body
        // delay also comes before it.
        body_parts.emplace_back("0\r\n\r\n");
    } else if (!reply.body.empty()) {
        body_parts.push_back(reply.body);
    }
    for (auto& part : body_parts) {
        // Without a delay everything is appended to the head's piece, so the reply is one piece;
        // otherwise each part waits body_delay on its own.
        if (reply.body_delay.count() == 0) {
            pieces.back().bytes += part;
        } else {
            pieces.push_back({reply.body_delay, std::move(part)});
        }
    }
    return pieces;
}

bool keeps_alive(const RecordedRequest& request, const Reply& reply) {
    // Only the reply's flags and framing count here; a Connection header among reply.headers is
    // not looked at.
    if (reply.close || reply.drop || reply.framing == Reply::Framing::until_close) {
        return false;
    }
    const auto connection = request.header("Connection");
    if (connection && has_token(*connection, "close")) {
        return false;
    }
    // HTTP/1.0 closes unless the client asked for keep-alive; for other versions staying open is
    // the default.
    if (request.version == "HTTP/1.0") {
        return connection && has_token(*connection, "keep-alive");
    }
    return true;
}

}  // namespace zelto_test::peers::detail
