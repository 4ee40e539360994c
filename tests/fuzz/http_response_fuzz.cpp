// The HTTP/1.x response parser. Input: one byte of options (bits 0-1 the
// request method, bits 2-4 the head size limit), one byte that seeds the sizes
// of the pieces the stream arrives in, then the bytes the peer sends.
//
// The same stream is parsed twice, in one piece and in pieces: how bytes are
// cut by the network must not change the outcome, the head or the body.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/network/http/method.h"
#include "engine/network/http/response.h"
#include "engine/network/http/response_head.h"
#include "engine/network/http/response_parser.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;
using network::http::BaseResponse;
using network::http::Method;
using network::http::ResponseHead;
using network::http::ResponseHeaders;
using network::http::ResponseParser;
using Status = ResponseParser::Status;
using utils::event_loop::ResumeReason;

// Parses one byte stream twice, whole and cut into pseudo-random pieces, and requires equal
// results. The response records the callbacks it receives, and both paths end in finish, which
// checks the single parse and condenses it into an Outcome. The entry point takes the method, head
// limit and cut from the first two bytes and compares the two outcomes.
class RecordingResponse : public BaseResponse {
public:
    ResumeReason onHeaders(const ResponseHeaders&) override {
        ++header_calls;
        return ResumeReason::Ok;
    }
    ResumeReason onBody(std::string_view bytes) override {
        check(header_calls == 1, "the body follows the head");
        // Appending joins a body delivered over several calls, so the number of calls does not
        // show in the comparison.
        body += bytes;
        return ResumeReason::Ok;
    }

    int header_calls = 0;
    std::string body;
};

// Holds what must not depend on the cut. The defaulted comparison covers every member, so a field
// added here is compared at once; one that varies with the pieces, such as a callback count, would
// make equal parses differ.
struct Outcome {
    Status status = Status::NeedMore;
    std::size_t consumed = 0;
    std::string error;
    ResumeReason reason = ResumeReason::Ok;
    bool keeps_connection = false;
    std::string raw_head;
    std::uint16_t status_code = 0;
    std::string body;
    // The status after end_of_stream, kept apart from status because a parse still at NeedMore has
    // to leave that state when the stream ends.
    Status after_end = Status::NeedMore;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Sizes 1 to 64 from a small generator, so that one seed byte picks a cut.
class PieceSizes {
public:
    // Adding 1 lets seed 0 start at state 1. The shifts and XORs below would keep a zero state at
    // zero forever, and each piece would be one byte long.
    explicit PieceSizes(std::uint8_t seed) : state_(seed * 2654435761u + 1u) {}
    std::size_t next() {
        // For seed 0 the state goes from 1 to 8193, stays there in the second step and becomes
        // 270369 in the third; 270369 % 64 + 1 makes the first piece 34 bytes.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % 64 + 1;
    }

private:
    std::uint32_t state_;
};

// The checks compare pointers, not characters, so a view of equal text in some other buffer fails
// as well.
void check_head_views(const BaseResponse& response) {
    const std::string_view raw = response.raw_head();
    for (const auto& [name, value] : response.headers()) {
        check(fuzz::within(name, raw) && fuzz::within(value, raw),
              "header views point into the head");
    }
    // Copies rebuild their views on their own text.
    const ResponseHead copy(response.head());
    check(copy.raw() == response.raw_head() && copy.status() == response.status() &&
              copy.reason() == response.reason() &&
              std::equal(copy.headers().begin(), copy.headers().end(), response.headers().begin(),
                         response.headers().end()),
          "a copied head has the same parts");
    for (const auto& [name, value] : copy.headers()) {
        check(fuzz::within(name, copy.raw()) && fuzz::within(value, copy.raw()),
              "a copied head's views point into its own text");
    }
}

// Copies the parser's state first and only then feeds it further and ends the stream, so those
// later calls cannot alter the recorded fields. The text fields are own strings, as the outcome
// outlives the parser and response.
Outcome finish(ResponseParser& parser, RecordingResponse& response, std::size_t consumed,
               std::string_view stream) {
    Outcome outcome;
    outcome.status = parser.status();
    outcome.consumed = consumed;
    outcome.error = parser.error();
    outcome.reason = parser.reason();
    outcome.keeps_connection = parser.keeps_connection();
    outcome.raw_head = response.raw_head();
    outcome.status_code = response.status();
    outcome.body = response.body;

    check(response.header_calls <= 1, "the head is handed over once");
    // This bound also keeps the later substr(consumed) valid, which would throw for a position
    // beyond the stream.
    check(consumed <= stream.size(), "no more is consumed than was fed");
    check(outcome.status != Status::Failed || outcome.reason != ResumeReason::Ok,
          "a failed parse has a reason");
    check(outcome.error.empty() == (outcome.status != Status::Failed),
          "a failure, and only a failure, has a text");
    if (outcome.status == Status::Done) {
        check(response.header_calls == 1, "a complete response has a head");
        check(stream.substr(0, outcome.raw_head.size()) == outcome.raw_head,
              "the head is the front of the stream");
        // Less than or equal, because framing such as chunk sizes is consumed without belonging to
        // the head or the body.
        check(outcome.raw_head.size() + outcome.body.size() <= consumed,
              "head and body come from the consumed bytes");
        check_head_views(response);
        // Nothing is taken after the end of the response.
        check(parser.feed(stream.substr(consumed)).consumed == 0,
              "a complete parser consumes nothing more");
    }
    outcome.after_end = parser.end_of_stream();
    check(outcome.after_end != Status::NeedMore, "the end of the stream ends the parse");
    return outcome;
}

Outcome parse_whole(std::string_view stream, Method method, std::size_t max_head) {
    RecordingResponse response;
    ResponseParser parser(response, method, max_head);
    const auto result = parser.feed(stream);
    check(result.status == parser.status(), "feed reports the parser's status");
    // Bytes may be left over only once the parse is done or has failed.
    check(result.status != Status::NeedMore || result.consumed == stream.size(),
          "an incomplete response consumes every byte");
    return finish(parser, response, result.consumed, stream);
}

Outcome parse_in_pieces(std::string_view stream, Method method, std::size_t max_head,
                        std::uint8_t seed) {
    RecordingResponse response;
    ResponseParser parser(response, method, max_head);
    PieceSizes sizes(seed);
    std::size_t offset = 0;
    std::size_t consumed = 0;
    // An empty stream never enters the loop, whereas parse_whole feeds one empty piece; both must
    // still reach the same outcome.
    while (offset < stream.size() && parser.status() == Status::NeedMore) {
        // substr shortens the last piece to what remains, so the sizes need no upper check.
        const std::string_view piece = stream.substr(offset, sizes.next());
        const auto result = parser.feed(piece);
        check(result.consumed <= piece.size(), "no more is consumed than was fed");
        check(result.status != Status::NeedMore || result.consumed == piece.size(),
              "an incomplete response consumes every byte");
        consumed += result.consumed;
        // The offset moves by the whole piece and consumed by what the parser took. The two can
        // differ only for the piece that ends the parse, so consumed stays comparable with the
        // count of the single feed.
        offset += piece.size();
    }
    return finish(parser, response, consumed, stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Two option bits need four entries, so Get fills the last one as well.
    constexpr std::array kMethods = {Method::Get, Method::Head, Method::Post, Method::Get};
    constexpr std::array<std::size_t, 8> kHeadLimits = {
        network::http::defaults::kMaxResponseHeadSize, 0, 1, 4, 19, 64, 256, 1024};
    // An options byte of 13 (binary 01101) has low bits 1, which picks Head, and 3 in the next
    // three bits, which picks the limit 4. Both masks keep the index inside its array.
    const Method method = kMethods[data[0] & 3];
    const std::size_t max_head = kHeadLimits[(data[0] >> 2) & 7];
    const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    const Outcome whole = parse_whole(stream, method, max_head);
    const Outcome pieces = parse_in_pieces(stream, method, max_head, data[1]);
    check(whole == pieces, "the cut of the stream does not change the outcome");
    if (method == Method::Head && whole.status == Status::Done) {
        check(whole.body.empty(), "a response to HEAD has no body");
    }
    return 0;
}
