// network::http::ResponseParser: reads one HTTP/1.x response from bytes that
// are pushed in as they arrive, with no I/O of its own.
//
//   ResponseParser parser(response, Method::Get);
//   while (parser.status() == ResponseParser::Status::NeedMore) {
//       bytes = <read from the socket>;
//       if (bytes.empty()) { parser.end_of_stream(); break; }   // peer closed
//       std::size_t used = parser.feed(bytes).consumed;
//       <bytes after `used` belong to the next response on the connection>
//   }
//
// The parser collects the head (bounded in size), sets it on the response,
// calls its onHeaders, then frames the body and hands it to onBody piece by
// piece as views of the fed bytes, without keeping it:
//   - no body for a response to HEAD, nor for status 1xx, 204 or 304, whatever
//     the headers say;
//   - else "Content-Length" (the first such header) gives the body's length;
//   - else "Transfer-Encoding: chunked" (exactly that value) is decoded, chunk
//     extensions dropped, the trailer section read to its empty line;
//   - else the body runs until the peer closes; it is not read, and the
//     connection cannot carry another exchange (keeps_connection() is false).
// Parse failures are logged on "http.parser" at error level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/network/http/defaults.h"
#include "engine/network/http/method.h"
#include "engine/network/http/response.h"
#include "engine/runtime/async/resume_reason.h"

namespace network::http {

class ResponseParser {
public:
    enum class Status {
        NeedMore,  // the response is not complete: feed more bytes
        Done,      // the response is complete
        Failed,    // the response cannot be read, or the response object stopped it
    };

    struct Result {
        Status status;
        std::size_t consumed;  // bytes of the fed view that belong to this response
    };

    // `request_method` is the method of the request being answered (HEAD
    // responses have no body). A head longer than `max_head_size` bytes, or a
    // trailer section longer than that, fails the parse.
    explicit ResponseParser(BaseResponse& response, Method request_method = Method::Get,
                            std::size_t max_head_size = defaults::kMaxResponseHeadSize);
    ResponseParser(const ResponseParser&) = delete;
    ResponseParser& operator=(const ResponseParser&) = delete;

    // Consumes bytes of this response from the front of `bytes`. Bytes behind
    // the end of the response are left unconsumed. After Done or Failed
    // nothing more is consumed.
    Result feed(std::string_view bytes);

    // The peer ended the stream. A response that is not complete fails
    // ("connection closed before the response was complete").
    Status end_of_stream();

    Status status() const { return status_; }

    // The outcome as a wait reason: Ok while running or when Done; Error for
    // a parse failure; the value of onHeaders or onBody when one of them
    // stopped the parse.
    utils::event_loop::ResumeReason reason() const { return reason_; }

    // The failure text of a parse failure; empty otherwise.
    const std::string& error() const { return error_; }

    // True after Done when the connection may carry the next exchange: the
    // body's end was known from its framing, no "Connection: close" was
    // received (any case), and the version is 1.1 or later, or 1.0 with
    // "Connection: keep-alive".
    bool keeps_connection() const;

private:
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, End };

    // Each consumes what it can from the front of `bytes` and moves the stage
    // on, or ends the parse.
    void read_head(std::string_view& bytes);
    void read_body(std::string_view& bytes, Stage next);
    void read_chunk_size(std::string_view& bytes);
    void read_chunk_end(std::string_view& bytes);
    void read_trailer(std::string_view& bytes);

    // Collects bytes into line_ up to and including "\r\n"; false while the
    // line is incomplete. Fails the parse when the line would pass `limit`.
    bool collect_line(std::string_view& bytes, std::size_t limit, const char* what);

    void start_body();
    void finish();
    void fail(std::string text);
    void stop(utils::event_loop::ResumeReason reason);

    BaseResponse& response_;
    Method request_method_;
    std::size_t max_head_size_;

    Stage stage_ = Stage::Head;
    Status status_ = Status::NeedMore;
    utils::event_loop::ResumeReason reason_ = utils::event_loop::ResumeReason::Ok;
    std::string error_;

    std::string head_text_;        // the head as it arrives
    std::string line_;             // a chunk-size, chunk-end or trailer line as it arrives
    std::uint64_t remaining_ = 0;  // body bytes still expected (Body, ChunkData)
    std::size_t trailer_size_ = 0;
    bool framed_ = false;  // the body's end is known without the peer closing
};

}  // namespace network::http
