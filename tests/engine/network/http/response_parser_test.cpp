/*
 * Feeds literal HTTP responses to a ResponseParser and compares what it reports (status, bytes
 * consumed, error text, reason, whether the connection can be reused) with what its response
 * object received. The parser is bound to a RecordingResponse, which notes the header and body
 * callbacks and can answer them with a stop. One parser reads one response: bytes past its end
 * stay unconsumed, and the caller goes on from there with a fresh parser. The chunked tests repeat
 * the same bytes whole, split and one at a time, because the outcome must not depend on where a
 * read ends.
 */
#include "engine/network/http/response_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

using network::http::BaseResponse;
using network::http::Method;
using network::http::ResponseHeaders;
using network::http::ResponseParser;
using Status = ResponseParser::Status;
using utils::event_loop::ResumeReason;

// Records what the parser hands over; can be told to stop at either step.
class RecordingResponse : public BaseResponse {
public:
    // The return value steers the parser: Ok lets it go on to the body, while an Error from here
    // makes feed() end as Failed right after the head.
    ResumeReason onHeaders(const ResponseHeaders&) override {
        ++header_calls;
        return stop_at_headers;
    }
    // `pieces` keeps the boundaries between calls and `body` the joined text, so a test can tell
    // one delivery of "Wiki" from four single letters. Both copy the bytes, so the record outlives
    // the buffer that was fed.
    ResumeReason onBody(std::string_view bytes) override {
        pieces.emplace_back(bytes);
        body += bytes;
        return stop_at_body;
    }

    int header_calls = 0;
    std::vector<std::string> pieces;
    std::string body;
    // Both stops are read when the callback runs, so a test has to set them before it feeds the
    // bytes concerned.
    ResumeReason stop_at_headers = ResumeReason::Ok;
    ResumeReason stop_at_body = ResumeReason::Ok;
};

// Feeds `bytes` in pieces that end at `splits` (ascending offsets) and returns
// the total consumed.
std::size_t feed_split(ResponseParser& parser, std::string_view bytes,
                       const std::vector<std::size_t>& splits) {
    std::size_t consumed = 0;
    std::size_t start = 0;
    std::vector<std::size_t> ends = splits;
    // The end of the input closes the last piece. An offset of 0 therefore gives an empty first
    // piece and an offset of bytes.size() an empty last one, and both are passed to feed().
    ends.push_back(bytes.size());
    for (std::size_t end : ends) {
        // This is why the offsets must ascend: a smaller `end` would wrap the unsigned difference,
        // and substr() would hand over everything up to the end of the input.
        consumed += parser.feed(bytes.substr(start, end - start)).consumed;
        // Moves on by the length of the piece, not by what was consumed. Refused bytes are not
        // offered again, so a total equal to the input's length shows that the parser took all of
        // it.
        start = end;
    }
    return consumed;
}

// Keeps feeding after the parser has finished. A finished parser takes 0 bytes, so the total is
// the length of the response even when another one follows it in `bytes`.
std::size_t feed_bytewise(ResponseParser& parser, std::string_view bytes) {
    std::size_t consumed = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        consumed += parser.feed(bytes.substr(i, 1)).consumed;
    }
    return consumed;
}

const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// Must stay below kChunkedHead, since constants of one source file are initialized in the order
// they are defined. The head is 47 bytes and the chunked body 20, so the whole is 67.
const std::string kWiki = kChunkedHead + "4;ext=1\r\nWiki\r\n0\r\n\r\n";

TEST(ResponseParserChunked, ReadsWikiFedWhole) {
    RecordingResponse response;
    ResponseParser parser(response);
    const ResponseParser::Result result = parser.feed(kWiki);
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_EQ(result.consumed, kWiki.size());
    EXPECT_EQ(response.body, "Wiki");
    // One chunk that arrives whole is passed on in a single call, without its size line, extension
    // or line ends.
    EXPECT_EQ(response.pieces, std::vector<std::string>{"Wiki"});
    EXPECT_EQ(parser.reason(), ResumeReason::Ok);
    EXPECT_TRUE(parser.keeps_connection());
}

TEST(ResponseParserChunked, ReadsWikiFedByteByByte) {
    RecordingResponse response;
    ResponseParser parser(response);
    EXPECT_EQ(feed_bytewise(parser, kWiki), kWiki.size());
    EXPECT_EQ(parser.status(), Status::Done);
    EXPECT_EQ(response.body, "Wiki");
    // The head ends once, however many reads it took, so the callback must not be repeated for
    // later bytes.
    EXPECT_EQ(response.header_calls, 1);
}

// Offsets into the chunked body, after the head.
struct SplitCase {
    // Shown by SCOPED_TRACE when a check fails, as the offsets alone would not tell which part of
    // the framing was cut.
    const char* where;
    std::vector<std::size_t> splits;
};

TEST(ResponseParserChunked, ReadsWikiWhereverTheReadsEnd) {
    const std::size_t h = kChunkedHead.size();
    const std::vector<SplitCase> cases = {
        {"inside the head's final line end", {h - 1}},
        {"between the head's CR LF CR and LF", {h - 3, h - 1}},
        {"right after the head", {h}},
        {"inside the chunk extension", {h + 3}},
        {"between CR and LF of the size line", {h + 8}},
        {"inside the chunk data", {h + 11}},
        {"between the data and its line end", {h + 13}},
        {"between CR and LF after the data", {h + 14}},
        {"after the last-chunk line", {h + 18}},
        {"inside the final empty line", {h + 19}},
        {"everywhere at once", {h - 2, h + 1, h + 8, h + 10, h + 14, h + 16, h + 19}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.where);
        RecordingResponse response;
        ResponseParser parser(response);
        EXPECT_EQ(feed_split(parser, kWiki, c.splits), kWiki.size());
        EXPECT_EQ(parser.status(), Status::Done);
        EXPECT_EQ(response.body, "Wiki");
    }
    // And every other split point.
    for (std::size_t at = 0; at <= kWiki.size(); ++at) {
        RecordingResponse response;
        ResponseParser parser(response);
        EXPECT_EQ(feed_split(parser, kWiki, {at}), kWiki.size()) << at;
        EXPECT_EQ(response.body, "Wiki") << at;
    }
}

TEST(ResponseParserChunked, ReadsTheTrailerSectionSoNothingStaleIsLeft) {
    const std::string response_bytes =
        kChunkedHead + "a\r\n0123456789\r\nA\r\nabcdefghij\r\n0\r\nX-Checksum: 1\r\nY: 2\r\n\r\n";
    const std::string next = "HTTP/1.1 204 No Content\r\n\r\n";
    for (bool bytewise : {false, true}) {
        SCOPED_TRACE(bytewise ? "byte by byte" : "whole");
        RecordingResponse response;
        ResponseParser parser(response);
        // The second response directly follows the trailer's empty line. A parser that stopped at
        // the "0" line would leave the trailer fields in front of it, and the next reader would
        // take them for a status line.
        const std::string bytes = response_bytes + next;
        std::size_t consumed = 0;
        if (bytewise) {
            consumed = feed_bytewise(parser, bytes);
        } else {
            consumed = parser.feed(bytes).consumed;
        }
        EXPECT_EQ(parser.status(), Status::Done);
        EXPECT_EQ(consumed, response_bytes.size());
        EXPECT_EQ(response.body, "0123456789abcdefghij");
        // Trailer fields are read past but not added to the headers, so looking one up gives
        // nothing.
        EXPECT_EQ(response.header("X-Checksum"), std::nullopt);
    }
}

TEST(ResponseParserChunked, MalformedChunkFramingFails) {
    // The first three fail while the size is read: a leading space, no digits at all, and 17 hex
    // digits worth 2 to the power of 64, one more than 64 bits can hold. In the fourth, "X" stands
    // where the CR after four data bytes belongs. The last two have no line end, so a bound on the
    // collected length has to stop them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" 4\r\nWiki\r\n0\r\n\r\n", "Failed parse int: Invalid argument"},
        {"\r\n", "Failed parse int: Invalid argument"},
        {"10000000000000000\r\n", "Failed parse int: Numerical result out of range"},
        {"4\r\nWikiXY0\r\n\r\n", "chunk data is not followed by a line end"},
        {std::string(5000, '1'), "chunk-size line is too long"},
        {"0\r\n" + std::string(70000, 'x'), "trailer section is too long"},
    };
    for (const auto& [body, error] : cases) {
        SCOPED_TRACE(error);
        RecordingResponse response;
        ResponseParser parser(response);
        EXPECT_EQ(parser.feed(kChunkedHead + body).status, Status::Failed);
        EXPECT_EQ(parser.error(), error);
        EXPECT_EQ(parser.reason(), ResumeReason::Error);
    }
}

TEST(ResponseParserChunked, SizesAreHexOfEitherCase) {
    RecordingResponse response;
    ResponseParser parser(response);
    // Both "a" and "A" mean ten bytes. Read as decimal they would have no digits, and the parse
    // would fail before any data was delivered.
    parser.feed(kChunkedHead + "a\r\n0123456789\r\nA\r\nabcdefghij\r\n0\r\n\r\n");
    EXPECT_EQ(parser.status(), Status::Done);
    EXPECT_EQ(response.body.size(), 20u);
}

TEST(ResponseParserPipelining, TwoResponsesInOneBufferAreReadOneAfterTheOther) {
    const std::string first = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    const std::string second = kWiki;
    const std::string buffer = first + second;

    RecordingResponse one;
    ResponseParser first_parser(one);
    const auto first_result = first_parser.feed(buffer);
    // Asserted rather than expected, because the rest of the test starts at the consumed count,
    // which marks the next response only if the first one is complete.
    ASSERT_EQ(first_result.status, Status::Done);
    EXPECT_EQ(first_result.consumed, first.size());
    EXPECT_EQ(one.body, "hello");

    RecordingResponse two;
    ResponseParser second_parser(two);
    // The second parser gets a view that begins where the first one stopped, so no bytes are
    // copied or read twice. A count off by one would cut the "H" of the status line or put the "o"
    // of "hello" before it.
    const auto second_result =
        second_parser.feed(std::string_view(buffer).substr(first_result.consumed));
    EXPECT_EQ(second_result.status, Status::Done);
    EXPECT_EQ(second_result.consumed, second.size());
    EXPECT_EQ(two.body, "Wiki");
    EXPECT_EQ(two.status(), 200);
}

TEST(ResponseParserLength, FramesTheBodyByTheFirstContentLength) {
    const std::string head = "HTTP/1.1 200 OK\r\ncontent-length: 5\r\nContent-Length: 9\r\n\r\n";
    RecordingResponse response;
    ResponseParser parser(response);
    const auto result = parser.feed(head + "helloEXTRA");
    EXPECT_EQ(result.status, Status::Done);
    // The count stops after "hello", leaving "EXTRA" to the caller, and the body callback must not
    // see those bytes either.
    EXPECT_EQ(result.consumed, head.size() + 5);
    EXPECT_EQ(response.pieces, std::vector<std::string>{"hello"});
    EXPECT_EQ(response.status(), 200);
    EXPECT_EQ(response.version_major(), 1);
    EXPECT_EQ(response.version_minor(), 1);
    EXPECT_EQ(response.reason(), "OK");
    EXPECT_EQ(response.raw_head(), head);
}

TEST(ResponseParserLength, LeadingDigitsCountAndAnythingElseFails) {
    RecordingResponse trailing_text;
    ResponseParser lenient(trailing_text);
    lenient.feed("HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n0123456789ABCDEF");
    EXPECT_EQ(lenient.status(), Status::Done);
    EXPECT_EQ(trailing_text.body, "0123456789AB");

    RecordingResponse leading_space;
    ResponseParser strict(leading_space);
    // One space after the colon belongs to the separator. The second one stays in the value, which
    // is then " 5", and the number parser does not skip leading blanks.
    strict.feed("HTTP/1.1 200 OK\r\nContent-Length:  5\r\n\r\nhello");
    EXPECT_EQ(strict.status(), Status::Failed);
    EXPECT_EQ(strict.error(), "Failed parse int: Invalid argument");
}

TEST(ResponseParserLength, ContentLengthWinsOverChunked) {
    RecordingResponse response;
    ResponseParser parser(response);
    parser.feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(parser.status(), Status::Done);
    EXPECT_EQ(response.body, "abc");
}

struct NoBodyCase {
    Method method;
    std::string head;
};

TEST(ResponseParserNoBody, HeadRequestsAnd1xx204And304HaveNoBodyWhateverTheHeaders) {
    const std::string next = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    // These heads announce a body, yet none may be waited for. A HEAD request gets only the
    // headers that a GET would have got, so the parser has to be told the method; 1xx, 204 and 304
    // are decided by the status alone.
    const std::vector<NoBodyCase> cases = {
        {Method::Head, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"},
        {Method::Head, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {Method::Get, "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n"},
        {Method::Get, "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n"},
        {Method::Get, "HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {Method::Post, "HTTP/1.1 100 Continue\r\nContent-Length: 10\r\n\r\n"},
    };
    for (const NoBodyCase& c : cases) {
        SCOPED_TRACE(c.head);
        RecordingResponse response;
        ResponseParser parser(response, c.method);
        // If the announced ten bytes were read as a body, they would be taken from the following
        // response. The consumed count and the empty `pieces` rule that out.
        const auto result = parser.feed(c.head + next);
        EXPECT_EQ(result.status, Status::Done);
        EXPECT_EQ(result.consumed, c.head.size());
        EXPECT_TRUE(response.pieces.empty());
    }
}

TEST(ResponseParserNoBody, AnUnframedBodyIsLeftUnreadAndTheConnectionNotReused) {
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    RecordingResponse response;
    ResponseParser parser(response);
    const auto result = parser.feed(head + "until the peer closes");
    // With neither a length nor chunks, nothing in the head says where the body ends. The parser
    // is done after the head and leaves the text unconsumed.
    EXPECT_EQ(result.status, Status::Done);
    EXPECT_EQ(result.consumed, head.size());
    EXPECT_TRUE(response.pieces.empty());
    // Those unread bytes would otherwise be taken for the start of the next response on this
    // connection.
    EXPECT_FALSE(parser.keeps_connection());
}

struct ReuseCase {
    std::string head;
    bool keeps;
};

TEST(ResponseParserReuse, TheConnectionIsKeptOnlyForFramedPersistentResponses) {
    // HTTP/1.1 persists unless told to close, and HTTP/1.0 closes unless told to keep alive. The
    // Connection variants show that the option is found in either case, inside a comma-separated
    // list and in a repeated header. A 204 has a known end without a length, whereas a 101 hands
    // the connection to another protocol and a 200 without framing has no known end.
    const std::vector<ReuseCase> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nconnection: CLOSE\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: keep-alive, Close\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: a\r\nConnection: close\r\n\r\n",
         false},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\nConnection: Keep-Alive\r\n\r\n", true},
        {"HTTP/1.1 204 No Content\r\n\r\n", true},
        {"HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\n\r\n", false},
    };
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(c.head);
        RecordingResponse response;
        ResponseParser parser(response);
        // Has to be Done first, since the question of reuse is about a response that was read to
        // its end.
        ASSERT_EQ(parser.feed(c.head).status, Status::Done);
        EXPECT_EQ(parser.keeps_connection(), c.keeps);
    }
}

struct HeadFailureCase {
    std::string bytes;
    std::string error;
};

TEST(ResponseParserFailures, MalformedResponsesFailWithTheirTextAndAreLogged) {
    const std::vector<HeadFailureCase> cases = {
        {"HTTP/2 200\r\n\r\n", "Could not find expected token: ."},
        {"\r\n\r\n", "HTTP response has unsupported protocol"},
        {"http/1.1 200 OK\r\n\r\n", "HTTP response has unsupported protocol"},
        {"HTTP/1.1 200\r\n\r\n", "Could not find expected token:  "},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n",
         "Response has unsupported transfer encoding"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
         "Response has unsupported transfer encoding"},
    };
    zelto_test::LogCapture capture;
    for (const HeadFailureCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Drops the lines of the previous case, as the check below expects exactly one line for
        // each failure. The capture itself stays in place for the whole loop.
        zelto_test::LogCapture::clear();
        RecordingResponse response;
        ResponseParser parser(response);
        EXPECT_EQ(parser.feed(c.bytes).status, Status::Failed);
        EXPECT_EQ(parser.reason(), ResumeReason::Error);
        EXPECT_EQ(parser.error(), c.error);
        const auto lines = zelto_test::LogCapture::lines();
        ASSERT_EQ(lines.size(), 1u);
        // The logged text has to end in the same message that error() returns, so a log line can
        // be matched to the failure the caller saw.
        EXPECT_NE(lines[0].text.find("[http.parser] [error] " + c.error), std::string::npos)
            << lines[0].text;
    }
}

TEST(ResponseParserBounds, AnOverlongHeadFailsWithoutCollectingMore) {
    RecordingResponse response;
    ResponseParser parser(response, Method::Get, 64);
    // 120 bytes with no line end after the value: the status line takes 17, "X: " 3 and the filler
    // 100. The limit of 64 is thus reached in the middle of a header.
    const std::string endless_header = "HTTP/1.1 200 OK\r\nX: " + std::string(100, 'x');
    const auto result = parser.feed(endless_header);
    EXPECT_EQ(result.status, Status::Failed);
    // Consumption stops at the limit itself, not at the end of the buffer, which bounds what is
    // collected however large one read is.
    EXPECT_EQ(result.consumed, 64u);
    EXPECT_EQ(parser.error(), "HTTP response head exceeds 64 bytes");
    EXPECT_EQ(response.header_calls, 0);
    // A failed parser stays failed and takes nothing more.
    EXPECT_EQ(parser.feed("more").consumed, 0u);

    // A head of exactly the limit is accepted.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nX: ";
    // `head` has 39 bytes and the closing line ends 4, so 21 filler bytes bring the total to 64.
    // The empty line counts towards the limit too.
    const std::string exact = head + std::string(64 - head.size() - 4, 'y') + "\r\n\r\n";
    ASSERT_EQ(exact.size(), 64u);
    RecordingResponse fits;
    ResponseParser at_limit(fits, Method::Get, 64);
    EXPECT_EQ(at_limit.feed(exact).status, Status::Done);
}

TEST(ResponseParserBounds, AHostileServerCannotGrowTheHeadBeyondTheDefaultLimit) {
    RecordingResponse response;
    ResponseParser parser(response);
    const std::string piece(4096, 'x');
    std::size_t consumed = parser.feed("HTTP/1.1 200 OK\r\nX: ").consumed;
    // Ends when the parser gives up. Without a limit the status would stay NeedMore, and the
    // assertion in the loop is what would then stop the test from running on.
    while (parser.status() == Status::NeedMore) {
        consumed += parser.feed(piece).consumed;
        ASSERT_LE(consumed, network::http::defaults::kMaxResponseHeadSize);
    }
    EXPECT_EQ(parser.status(), Status::Failed);
}

TEST(ResponseParserEndOfStream, TellsAnIncompleteResponseFromACompleteOne) {
    // The stream breaks off before the first byte, between headers, inside a sized body, after a
    // chunk and inside the trailer section. The last one has its "0" line but lacks the empty
    // line, so it is still unfinished.
    const std::vector<std::string> incomplete = {
        "",
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel",
        kChunkedHead + "4\r\nWiki\r\n",
        kChunkedHead + "4\r\nWiki\r\n0\r\nX: 1\r\n",
    };
    for (const std::string& bytes : incomplete) {
        SCOPED_TRACE(bytes);
        RecordingResponse response;
        ResponseParser parser(response);
        const auto result = parser.feed(bytes);
        // Running out of bytes is not an error in itself. Only end_of_stream() turns the wait for
        // more into a failure.
        EXPECT_EQ(result.status, Status::NeedMore);
        EXPECT_EQ(result.consumed, bytes.size());
        EXPECT_EQ(parser.end_of_stream(), Status::Failed);
        EXPECT_EQ(parser.error(), "connection closed before the response was complete");
        EXPECT_EQ(parser.reason(), ResumeReason::Error);
    }

    RecordingResponse response;
    ResponseParser parser(response);
    parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // Once the response is complete, the peer's close changes neither the status nor the reason.
    EXPECT_EQ(parser.end_of_stream(), Status::Done);
    EXPECT_EQ(parser.reason(), ResumeReason::Ok);
}

TEST(ResponseParserStops, OnHeadersRefusalEndsBeforeTheBody) {
    RecordingResponse response;
    response.stop_at_headers = ResumeReason::Error;
    ResponseParser parser(response);
    const std::string head = "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\n";
    const auto result = parser.feed(head + "abc");
    EXPECT_EQ(result.status, Status::Failed);
    // The three body bytes are in the same buffer but stay unconsumed, because the refusal takes
    // effect before the body is looked at.
    EXPECT_EQ(result.consumed, head.size());
    EXPECT_EQ(parser.reason(), ResumeReason::Error);
    // The text is for faults the parser itself finds. A stop asked for by the response is reported
    // through reason() alone.
    EXPECT_TRUE(parser.error().empty());
    EXPECT_TRUE(response.pieces.empty());
    EXPECT_EQ(response.status(), 404);
}

TEST(ResponseParserStops, OnBodyStopEndsAtOnceWithItsReason) {
    RecordingResponse response;
    // Differs from the Error that the parser sets for its own failures, so the check below proves
    // that the callback's reason is passed on unchanged.
    response.stop_at_body = ResumeReason::Timeout;
    ResponseParser parser(response);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
    EXPECT_EQ(parser.feed(head + "abc").status, Status::Failed);
    EXPECT_EQ(parser.reason(), ResumeReason::Timeout);
    EXPECT_EQ(response.pieces, std::vector<std::string>{"abc"});
    // The seven missing bytes would complete the body, but a stop is final: they are neither
    // consumed nor delivered.
    EXPECT_EQ(parser.feed("defghij").consumed, 0u);
    EXPECT_EQ(response.pieces.size(), 1u);
}

TEST(ResponseParserHead, ABareCarriageReturnBeforeTheEndStaysInTheLastValue) {
    // The value is followed by CR CR LF CR LF. Fed one byte at a time, the second CR must count as
    // a new start of the end marker; a matcher that fell back to nothing there would see just LF
    // CR LF and wait for more.
    const std::string bytes = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nA: b\r\r\n\r\n";
    RecordingResponse response;
    ResponseParser parser(response);
    EXPECT_EQ(feed_bytewise(parser, bytes), bytes.size());
    EXPECT_EQ(parser.status(), Status::Done);
    EXPECT_EQ(response.header("A"), "b\r");
}

}  // namespace
