/*
 * Parses response heads and checks the status line, the headers and the error texts. Two tables
 * hold the inputs, one for heads that are accepted, some of them unusual, and one for those that
 * are refused. A parsed head keeps its raw text and gives out views into it, so the last test
 * checks that a copy's views refer to the copy's own text.
 */
#include "engine/network/http/response_head.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using network::http::ResponseHead;

using Lines = std::vector<std::pair<std::string, std::string>>;

// Copies names and values into strings of their own, so the result can still be compared after the
// head is gone.
Lines lines_of(const ResponseHead& head) {
    return {head.headers().begin(), head.headers().end()};
}

struct HeadCase {
    std::string raw;
    std::uint16_t major, minor, status;
    std::string reason;
    Lines headers;  // in map order: by name ignoring case, then as received
};

// Shows how tolerant the parser is. A blank after the status is enough for an empty reason, and
// just the single blank after the colon is removed from a value, so "X:  two " keeps one blank on
// each side.
const std::vector<HeadCase> kHeads = {
    {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", 1, 1, 200, "OK", {{"Content-Length", "5"}}},
    {"HTTP/1.0 404 Not Found\r\n\r\n", 1, 0, 404, "Not Found", {}},
    {"HTTP/1.1 204 \r\n\r\n", 1, 1, 204, "", {}},
    // Leading digits count; the rest of the number's piece is dropped.
    {"HTTP/1.1 200x OK\r\n\r\n", 1, 1, 200, "OK", {}},
    {"HTTP/1.1 200 OK\r\nX:  two \r\nY: \r\n\r\n", 1, 1, 200, "OK", {{"X", " two "}, {"Y", ""}}},
    // A bare CR before the final line end stays in the value.
    {"HTTP/1.1 200 OK\r\nA: b\r\r\n\r\n", 1, 1, 200, "OK", {{"A", "b\r"}}},
    // A line without ": " runs on into the next one.
    {"HTTP/1.1 200 OK\r\nBad:x\r\nC: d\r\n\r\n", 1, 1, 200, "OK", {{"Bad:x\r\nC", "d"}}},
    {"HTTP/1.1 200 OK\r\nset-cookie: a\r\nVary: *\r\nSet-Cookie: b\r\n\r\n",
     1,
     1,
     200,
     "OK",
     {{"set-cookie", "a"}, {"Set-Cookie", "b"}, {"Vary", "*"}}},
};

TEST(ResponseHeadParse, ReadsStatusLineAndHeaderLinesInPlace) {
    for (const HeadCase& c : kHeads) {
        SCOPED_TRACE(c.raw);
        const auto head = ResponseHead::parse(c.raw);
        ASSERT_TRUE(head.has_value()) << head.error();
        // The raw text is kept unchanged, with the line ends and the closing empty line.
        EXPECT_EQ(head->raw(), c.raw);
        EXPECT_EQ(head->version_major(), c.major);
        EXPECT_EQ(head->version_minor(), c.minor);
        EXPECT_EQ(head->status(), c.status);
        EXPECT_EQ(head->reason(), c.reason);
        EXPECT_EQ(lines_of(*head), c.headers);
    }
}

struct FailureCase {
    std::string raw;
    std::string error;
};

// Each row names the first thing that stops the parser. "HTTP/1.1 200" fails for want of the blank
// after the status, and 70000 does not fit into 16 bits, whose limit is 65535. The number errors
// end in the system's own texts for EINVAL and ERANGE.
const std::vector<FailureCase> kFailures = {
    {"HTTP/2 200\r\n\r\n", "Could not find expected token: ."},
    {"\r\nHTTP/1.1 200 OK\r\n\r\n", "HTTP response has unsupported protocol"},
    {"http/1.1 200 OK\r\n\r\n", "HTTP response has unsupported protocol"},
    {"HTTP\r\n\r\n", "HTTP response has unsupported protocol"},
    {"HTTP/1.1 200\r\n\r\n", "Could not find expected token:  "},
    {"HTTP/1.1 abc OK\r\n\r\n", "Failed parse int: Invalid argument"},
    {"HTTP/x.1 200 OK\r\n\r\n", "Failed parse int: Invalid argument"},
    {"HTTP/1.1 70000 OK\r\n\r\n", "Failed parse int: Numerical result out of range"},
    {"HTTP/1.1 200 OK\r\nBad:x\r\n\r\n", "Could not find expected token: : "},
    {"HTTP/1.1 200 OK", "Could not find expected token: \r\n"},
};

TEST(ResponseHeadParse, ReportsMalformedHeads) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.raw);
        const auto head = ResponseHead::parse(c.raw);
        ASSERT_FALSE(head.has_value());
        EXPECT_EQ(head.error(), c.error);
    }
}

TEST(ResponseHeadLookup, FirstReceivedValueWinsWhateverTheCase) {
    const auto head =
        ResponseHead::parse("HTTP/1.1 200 OK\r\ncontent-length: 1\r\nContent-Length: 2\r\n\r\n");
    ASSERT_TRUE(head.has_value());
    // Both spellings are stored, and the lookup returns the one received first, "1", and not the
    // last or a joined value.
    EXPECT_EQ(head->header("CONTENT-LENGTH"), "1");
    EXPECT_EQ(head->header("Content-Type"), std::nullopt);
}

// True when the whole view lies within the text's own buffer. It compares addresses and not
// characters, so an equal text stored elsewhere does not pass.
bool inside(const std::string& text, std::string_view part) {
    return part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size();
}

TEST(ResponseHeadCopies, ViewsPointIntoTheCopysOwnTextAfterTheSourceIsGone) {
    // Held by pointer so that the source can be destroyed in the middle of the test.
    auto source = std::make_unique<ResponseHead>(
        *ResponseHead::parse("HTTP/1.1 301 Moved\r\nLocation: /x\r\nA: 1\r\n\r\n"));
    ResponseHead copied(*source);
    ResponseHead assigned;
    assigned = *source;
    ResponseHead moved{ResponseHead(*source)};
    // Has to be taken before the reset, while the source can still be read.
    const Lines expected = lines_of(*source);
    source.reset();
    for (const ResponseHead* head : {&copied, &assigned, &moved}) {
        EXPECT_EQ(head->status(), 301);
        EXPECT_EQ(head->reason(), "Moved");
        // A view left over from the source could still show the right characters after the memory
        // was released, so its address is checked as well as its content.
        EXPECT_TRUE(inside(head->raw(), head->reason()));
        for (const auto& [name, value] : head->headers()) {
            EXPECT_TRUE(inside(head->raw(), name));
            EXPECT_TRUE(inside(head->raw(), value));
        }
        EXPECT_EQ(lines_of(*head), expected);
    }
}

}  // namespace
