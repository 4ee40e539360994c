/*
 * Checks the text a request puts on the wire and how that text is read out in portions. One group
 * compares head(), which shows the request line and the headers as they stand, after headers were
 * set, refused or taken from session options. The other reads through read() and moves back with
 * seek and rewind, for a request of a head alone and for one followed by a body stream. The order
 * matters there, because the first read fixes the head.
 */
#include "engine/network/http/request.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using network::Url;
using network::http::BaseRequest;
using network::http::BodyRequest;
using network::http::Method;

// A text that does not parse fails the test but still yields an empty Url, so the caller can go
// on.
Url url_of(const std::string& text) {
    auto url = Url::parse(text);
    EXPECT_TRUE(url.has_value()) << text;
    return url.value_or(Url());
}

// Everything the request hands out, read `capacity` bytes at a time.
std::string read_all(BaseRequest& request, std::size_t capacity) {
    std::string out;
    std::vector<char> buffer(capacity);
    while (const std::size_t n = request.read(buffer.data(), buffer.size())) {
        out.append(buffer.data(), n);
    }
    return out;
}

TEST(RequestHead, DefaultRequestWritesExactlyTheThreeDefaultHeaders) {
    BaseRequest request(Method::Get, url_of("http://h"));
    // The headers come out sorted by name, and not in the order in which they were set.
    EXPECT_EQ(request.head(),
              "GET / HTTP/1.1\r\nAccept: */*\r\nConnection: keep-alive\r\nHost: h\r\n\r\n");
    EXPECT_EQ(request.version_major(), 1u);
    EXPECT_EQ(request.version_minor(), 1u);
}

struct HostCase {
    std::string url;
    std::string host;
};

// The port is left out just when it is the scheme's own: 443 disappears for https but stays for
// http. A scheme without a known default, such as x, keeps even port 80.
TEST(RequestHead, HostCarriesANonDefaultPortAndBracketsIpv6Literals) {
    const std::vector<HostCase> cases = {
        {"https://h:8443/", "h:8443"},
        {"https://h:443/", "h"},
        {"http://h:80/", "h"},
        {"http://h:443/", "h:443"},
        {"ws://h:80/", "h"},
        {"wss://h:8080/", "h:8080"},
        {"x://h:80/", "h:80"},
        {"http://[::1]/", "[::1]"},
        {"http://[2001:db8::1]:8080/p", "[2001:db8::1]:8080"},
        {"https://[::1]:443/", "[::1]"},
        {"HTTP://H:80/", "H:80"},  // scheme names are case-sensitive here
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.url);
        BaseRequest request(Method::Get, url_of(c.url));
        EXPECT_EQ(request.headers().at("Host"), c.host);
    }
    // A URL assembled from parts carries an IPv6 host without brackets.
    BaseRequest assembled(Method::Get, Url("http", "::1", 8080, "/", {}));
    // The brackets have to be added here, or the port could not be told from the last group of the
    // address.
    EXPECT_EQ(assembled.headers().at("Host"), "[::1]:8080");
}

struct TargetCase {
    std::string url;
    std::string request_line;
};

// Encodes the blank and the line ends but leaves an existing escape alone: "%41" becomes neither
// "A" nor "%2541".
TEST(RequestHead, RequestLineCarriesTheTargetWithLineBreakingBytesEncoded) {
    const std::vector<TargetCase> cases = {
        {"http://h", "GET / HTTP/1.1\r\n"},
        {"http://h/", "GET / HTTP/1.1\r\n"},
        {"http://h/a?x=1", "GET /a?x=1 HTTP/1.1\r\n"},
        {"http://h/a b", "GET /a%20b HTTP/1.1\r\n"},
        {"http://h/a\r\nX: y", "GET /a%0D%0AX:%20y HTTP/1.1\r\n"},
        {"http://h/%41", "GET /%41 HTTP/1.1\r\n"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.url);
        BaseRequest request(Method::Get, url_of(c.url));
        EXPECT_TRUE(request.head().starts_with(c.request_line)) << request.head();
    }
}

TEST(RequestHeaders, NamesIgnoreCaseSoAValueIsReplacedNotDoubled) {
    BaseRequest request(Method::Post, url_of("http://h/"));
    // The value changes while the stored spelling stays, so the head below still shows
    // "Connection". Of the two lengths set next, the later one, 5, remains.
    EXPECT_TRUE(request.setHeader("connection", "close"));
    EXPECT_TRUE(request.setHeader("Content-Length", "0"));
    EXPECT_TRUE(request.setHeader("content-length", "5"));
    EXPECT_EQ(request.head(),
              "POST / HTTP/1.1\r\nAccept: */*\r\nConnection: close\r\nContent-Length: 5\r\n"
              "Host: h\r\n\r\n");
}

struct RefusedCase {
    std::string name;
    std::string value;
};

TEST(RequestHeaders, NamesAndValuesThatWouldBreakTheHeadAreRefusedAndNeverWritten) {
    // Rows that end in a lone CR or LF are refused too, not just those in which a second header
    // follows.
    const std::vector<RefusedCase> cases = {
        {"X-A\r\nX-Injected", "1"},
        {"X-A", "1\r\nX-Injected: 1"},
        {"X-A", "1\nX-Injected: 1"},
        {"X-A\n", "1"},
        {"X-A", "1\r"},
        {"", "1"},
        {"X-A: 1\r\n", "1"},
        {"X A", "1"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.value);
        BaseRequest request(Method::Get, url_of("http://h/"));
        // The whole head is compared, so a refused call may not leave even part of the name or
        // value behind.
        const std::string before = request.head();
        EXPECT_FALSE(request.setHeader(c.name, c.value));
        EXPECT_EQ(request.head(), before);
    }
    // An existing header keeps its value when the new one is refused.
    BaseRequest request(Method::Get, url_of("http://h/"));
    EXPECT_FALSE(request.setHeader("Connection", "close\r\nX: y"));
    EXPECT_EQ(request.headers().at("Connection"), "keep-alive");
}

TEST(RequestHeaders, AHostThatWouldBreakTheHeadLeavesTheRequestWithoutHost) {
    // The parser lets the line break in the host through, so the check has to happen when the Host
    // header is set.
    BaseRequest request(Method::Get, url_of("http://h\r\nX-Injected/"));
    EXPECT_EQ(request.headers().count("Host"), 0u);
    EXPECT_EQ(request.head().find("X-Injected"), std::string::npos);
}

TEST(RequestHeaders, SessionOptionsSetVersionAndOverwriteHeaders) {
    BaseRequest request(Method::Get, url_of("http://h/"));
    const network::http::HeaderMap session = {
        {"connection", "close"}, {"Content-Type", "application/json"}, {"X-Bad", "a\r\nb"}};
    // Returns false because of X-Bad alone; the other two headers and version 1.0 are applied all
    // the same.
    EXPECT_FALSE(request.applySessionOptions(1, 0, session));
    EXPECT_EQ(request.head(),
              "GET / HTTP/1.0\r\nAccept: */*\r\nConnection: close\r\n"
              "Content-Type: application/json\r\nHost: h\r\n\r\n");
}

TEST(RequestRead, HandsTheHeadOutPieceByPieceAndAgainAfterSeekOrRewind) {
    BaseRequest request(Method::Get, url_of("http://h/p"));
    const std::string head = request.head();
    // Shorter than the head, so the head has to be handed out over several reads.
    char buffer[7];
    std::string seen;
    while (const std::size_t n = request.read(buffer, sizeof buffer)) {
        EXPECT_LE(n, sizeof buffer);
        seen.append(buffer, n);
    }
    EXPECT_EQ(seen, head);

    // Moves relative to the current position, here the end of the head, so the last five bytes are
    // read again.
    request.seek(-5);
    EXPECT_EQ(read_all(request, 3), head.substr(head.size() - 5));
    request.rewind();
    EXPECT_EQ(read_all(request, 4096), head);
}

TEST(RequestRead, TheHeadIsComposedOnTheFirstReadAndNotAfterwards) {
    BaseRequest request(Method::Get, url_of("http://h/"));
    char byte;
    // A single byte is enough to compose the head and fix it.
    ASSERT_EQ(request.read(&byte, 1), 1u);
    // Accepted as a header but too late for the bytes that are read: rewind returns to the start
    // of the composed head and does not build a new one.
    request.setHeader("X-Late", "1");
    request.rewind();
    EXPECT_EQ(read_all(request, 64).find("X-Late"), std::string::npos);
}

TEST(BodyRequestRead, TheHeadAndTheBodyComeInOneReadAndSeekReachesBackIntoTheHead) {
    std::istringstream body(std::string(200, 'b'));
    // The target is sized so that the head is exactly 100 bytes.
    BodyRequest request(Method::Post, url_of("http://h/" + std::string(35, 'p')), body);
    const std::string head = request.head();
    ASSERT_EQ(head.size(), 100u);

    char buffer[150];
    // The read must not stop where the head ends: 100 bytes come from the head and 50 from the
    // body.
    ASSERT_EQ(request.read(buffer, sizeof buffer), 150u);
    EXPECT_EQ(std::string(buffer, 100), head);
    EXPECT_EQ(std::string(buffer + 100, 50), std::string(50, 'b'));

    // Back by 70: all 50 body bytes and the last 20 bytes of the head.
    request.seek(-70);
    const std::string rest = read_all(request, 33);
    // Offset 80 is 100 minus the 20 bytes taken back. The body has to start again from its first
    // byte, so all 200 follow.
    EXPECT_EQ(rest, head.substr(80) + std::string(200, 'b'));

    request.rewind();
    EXPECT_EQ(read_all(request, 4096), head + std::string(200, 'b'));
}

TEST(BodyRequestRead, SeekWithinTheBodyAfterItWasExhausted) {
    std::istringstream body("0123456789");
    BodyRequest request(Method::Put, url_of("http://h/"), body);
    // Reading to the end leaves the stream in its end-of-file state; the seek after it must still
    // work.
    const std::string all = read_all(request, 4096);
    ASSERT_TRUE(all.ends_with("\r\n\r\n0123456789"));
    // Four back from the end of ten digits lands on the "6".
    request.seek(-4);
    EXPECT_EQ(read_all(request, 2), "6789");
}

TEST(BodyRequestRead, ABodyStreamAlreadyAdvancedStartsWhereItStood) {
    std::istringstream body("skipBODY");
    // Skips the four letters of "skip" before the request gets the stream.
    body.seekg(4);
    BodyRequest request(Method::Post, url_of("http://h/"), body);
    EXPECT_TRUE(read_all(request, 10).ends_with("\r\n\r\nBODY"));
    // The start of the body is where the stream stood when the request was made; going back to 0
    // would send "skip" as well.
    request.rewind();
    EXPECT_TRUE(read_all(request, 10).ends_with("\r\n\r\nBODY"));
}

}  // namespace
