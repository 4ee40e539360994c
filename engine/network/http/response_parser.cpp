/*
 * Turns pushed bytes into one HTTP/1.x response with a state machine: feed runs the handler of the
 * current stage until the input is used up or the status leaves NeedMore. The handlers take their
 * bytes off the front of one shared view, so what remains of it gives the consumed count. The head
 * is gathered in head_text_ and handed to the response, then start_body picks the framing: no
 * body, a counted body, or chunks that cycle through size, data and line end until a zero size
 * leads to the trailer. Partial lines wait in line_ between calls, so each stage has to leave it
 * empty for the next.
 */
#include "engine/network/http/response_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/network/http/header_names.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/numbers.h"

namespace network::http {

using utils::event_loop::ResumeReason;

namespace {

// Leading hexadecimal digits of either case; the rest of the text is ignored.
std::expected<std::uint64_t, std::string> parse_chunk_size(std::string_view text) {
    std::uint64_t size = 0;
    // Stops at the first character that is not a hex digit, so "1A\r\n" gives 26. A line with no
    // leading digit, or a value above 64 bits, is an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size, 16);
    if (error != std::errc{}) {
        return std::unexpected("Failed parse int: " + std::make_error_code(error).message());
    }
    return size;
}

bool has_no_body(Method method, std::uint16_t status) {
    return method == Method::Head || (status >= 100 && status < 200) || status == 204 ||
           status == 304;
}

}  // namespace

// Only a reference to the response is kept, so the response must outlive the parser.
ResponseParser::ResponseParser(BaseResponse& response, Method request_method,
                               std::size_t max_head_size)
    : response_(response), request_method_(request_method), max_head_size_(max_head_size) {}

ResponseParser::Result ResponseParser::feed(std::string_view bytes) {
    const std::size_t offered = bytes.size();
    while (status_ == Status::NeedMore && !bytes.empty()) {
        switch (stage_) {
            case Stage::Head:
                read_head(bytes);
                break;
            case Stage::Body:
                read_body(bytes, Stage::End);
                break;
            case Stage::ChunkSize:
                read_chunk_size(bytes);
                break;
            case Stage::ChunkData:
                read_body(bytes, Stage::ChunkEnd);
                break;
            case Stage::ChunkEnd:
                read_chunk_end(bytes);
                break;
            case Stage::Trailer:
                read_trailer(bytes);
                break;
            case Stage::End:
                break;
        }
    }
    // With 100 bytes offered and 40 left over, consumed is 60.
    return {status_, offered - bytes.size()};
}

// A body delimited by the close does not fail here, because start_body has already set Done for
// it.
ResponseParser::Status ResponseParser::end_of_stream() {
    if (status_ == Status::NeedMore) {
        fail("connection closed before the response was complete");
    }
    return status_;
}

bool ResponseParser::keeps_connection() const {
    // A 101 response has no body and so counts as framed, but the connection then speaks another
    // protocol and must be ruled out by its status.
    if (status_ != Status::Done || !framed_ || response_.status() == 101) {
        return false;
    }
    bool keep_alive = false;
    const auto [first, last] = response_.headers().equal_range(header_names::kConnection);
    for (auto it = first; it != last; ++it) {
        // One "close" in any Connection line outweighs every "keep-alive", whichever came first.
        if (has_token(it->second, "close")) {
            return false;
        }
        keep_alive = keep_alive || has_token(it->second, "keep-alive");
    }
    const std::uint16_t major = response_.version_major();
    const std::uint16_t minor = response_.version_minor();
    return major > 1 || (major == 1 && minor >= 1) || keep_alive;
}

void ResponseParser::read_head(std::string_view& bytes) {
    const std::size_t old = head_text_.size();
    const std::size_t take = std::min(bytes.size(), max_head_size_ - old);
    // This may append body bytes that follow the head; they are cut off again once the end is
    // found.
    head_text_.append(bytes.substr(0, take));
    // The end of the head may have begun in an earlier piece.
    const std::size_t end = head_text_.find("\r\n\r\n", old >= 3 ? old - 3 : 0);
    if (end == std::string::npos) {
        bytes.remove_prefix(take);
        if (head_text_.size() >= max_head_size_) {
            fail(fmt::format("HTTP response head exceeds {} bytes", max_head_size_));
        }
        return;
    }
    const std::size_t head_size = end + 4;
    // Only this piece's share is taken: with 10 bytes held before and a head of 50, 40 are removed
    // and the body bytes stay in the view. The search starts at most 3 bytes back, so head_size is
    // greater than old.
    bytes.remove_prefix(head_size - old);
    head_text_.resize(head_size);

    auto head = ResponseHead::parse(std::move(head_text_));
    // A moved-from string has unspecified content, so it is emptied explicitly.
    head_text_.clear();
    if (!head) {
        fail(std::move(head.error()));
        return;
    }
    response_.setHead(std::move(*head));
    if (const ResumeReason reason = response_.onHeaders(response_.headers());
        reason != ResumeReason::Ok) {
        stop(reason);
        return;
    }
    start_body();
}

void ResponseParser::start_body() {
    // Tested before the length header: a HEAD reply with "Content-Length: 500" would otherwise
    // wait for 500 bytes that do not come.
    if (has_no_body(request_method_, response_.status())) {
        framed_ = true;
        finish();
        return;
    }
    if (const auto length = response_.header(header_names::kContentLength)) {
        std::uint64_t size = 0;
        if (auto parsed = utils::parse_int(*length, size); !parsed) {
            fail(std::move(parsed.error()));
            return;
        }
        framed_ = true;
        remaining_ = size;
        // An empty body has to finish here, since the Body stage runs only when another byte
        // arrives.
        if (size == 0) {
            finish();
        } else {
            stage_ = Stage::Body;
        }
        return;
    }
    if (const auto coding = response_.header(header_names::kTransferEncoding)) {
        if (*coding != "chunked") {
            fail("Response has unsupported transfer encoding");
            return;
        }
        framed_ = true;
        stage_ = Stage::ChunkSize;
        return;
    }
    // Delimited by the peer closing: left unread, and framed_ stays false so
    // that the connection is not used again.
    finish();
}

void ResponseParser::read_body(std::string_view& bytes, Stage next) {
    // The minimum is taken in 64 bits so that a large remaining_ is not truncated first; the
    // result fits because it is at most bytes.size().
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, bytes.size()));
    const std::string_view piece = bytes.substr(0, take);
    // Removed before onBody runs, so a piece that makes the response stop the parse still counts
    // as consumed.
    bytes.remove_prefix(take);
    remaining_ -= take;
    if (const ResumeReason reason = response_.onBody(piece); reason != ResumeReason::Ok) {
        stop(reason);
        return;
    }
    // With 10 bytes expected and pieces of 4 and 8, the second call passes on 6 and leaves 2 for
    // the next stage.
    if (remaining_ == 0) {
        if (next == Stage::End) {
            finish();
        } else {
            stage_ = next;
        }
    }
}

void ResponseParser::read_chunk_size(std::string_view& bytes) {
    if (!collect_line(bytes, defaults::kMaxChunkSizeLine, "chunk-size line")) {
        return;
    }
    const std::string_view line = line_;
    // Without a ';' find gives npos and the whole line is parsed; "1f;name=x" gives 31. The view
    // points into line_, so the clear must come after this.
    const auto size = parse_chunk_size(line.substr(0, line.find(';')));
    line_.clear();
    if (!size) {
        fail(size.error());
        return;
    }
    if (*size == 0) {
        stage_ = Stage::Trailer;
        return;
    }
    remaining_ = *size;
    stage_ = Stage::ChunkData;
}

void ResponseParser::read_chunk_end(std::string_view& bytes) {
    // The two bytes may arrive in separate pieces. line_ is empty on entering the stage and holds
    // at most one byte here, so the subtraction cannot wrap.
    const std::size_t take = std::min(bytes.size(), 2 - line_.size());
    line_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (line_.size() < 2) {
        return;
    }
    if (line_ != "\r\n") {
        fail("chunk data is not followed by a line end");
        return;
    }
    line_.clear();
    stage_ = Stage::ChunkSize;
}

void ResponseParser::read_trailer(std::string_view& bytes) {
    // Trailer fields are read past and dropped: the head's headers are views
    // into its own text and stay as they were received.
    if (!collect_line(bytes, max_head_size_ - trailer_size_, "trailer section")) {
        return;
    }
    // Finished lines shrink the limit of the next one, which bounds the whole section: with a
    // maximum of 100 and 60 bytes read, the next line may take 40.
    trailer_size_ += line_.size();
    const bool empty_line = line_ == "\r\n";
    line_.clear();
    if (empty_line) {
        finish();
    }
}

bool ResponseParser::collect_line(std::string_view& bytes, std::size_t limit, const char* what) {
    const std::size_t old = line_.size();
    const std::size_t take = std::min(bytes.size(), limit > old ? limit - old : 0);
    line_.append(bytes.substr(0, take));
    // Looks one byte back, since the "\r" may have ended the previous piece. The search precedes
    // the limit check, so a line of exactly limit bytes, its end included, is accepted.
    const std::size_t end = line_.find("\r\n", old > 0 ? old - 1 : 0);
    if (end == std::string::npos) {
        bytes.remove_prefix(take);
        if (line_.size() >= limit) {
            fail(fmt::format("{} is too long", what));
        }
        return false;
    }
    const std::size_t line_size = end + 2;
    bytes.remove_prefix(line_size - old);
    line_.resize(line_size);
    return true;
}

void ResponseParser::finish() {
    stage_ = Stage::End;
    status_ = Status::Done;
}

void ResponseParser::fail(std::string text) {
    logging::loggers::http_parser()->error("{}", text);
    // Set only on this path: when a callback stops the parse through stop, error_ remains empty.
    error_ = std::move(text);
    stop(ResumeReason::Error);
}

void ResponseParser::stop(ResumeReason reason) {
    stage_ = Stage::End;
    status_ = Status::Failed;
    reason_ = reason;
}

}  // namespace network::http
