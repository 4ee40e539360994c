// The streams peer over plain HTTP: ranges, 404, and a body that stalls after
// the bytes it was told to send.
#include "support/peers/streams/streams_peer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/peers/loopback_client.h"
#include "support/peers/streams/byte_range.h"
#include "support/peers/streams/stream_pages.h"
#include "support/scratch_folder.h"

namespace zelto_test::peers {
namespace {

using detail::ByteRangeAnswer;
using Kind = detail::ByteRangeAnswer::Kind;

// Tests the Range header parser on its own, then a running peer over raw loopback sockets. The
// fixture writes a file of known bytes and starts a peer on its folder; the socket tests send
// literal request text through exchange(), which returns head and body as one string to compare
// with `content`. The peer's request log is read only after the replies, which works because a
// request is recorded before its reply is sent.
TEST(StreamsPeerByteRange, ReadsOneSpanAndIgnoresWhatItDoesNotUnderstand) {
    struct Case {
        const char* header;  // null: no Range header
        std::size_t size;
        Kind kind;
        std::size_t first;
        std::size_t last;
    };
    // Both offsets are inclusive, so "bytes=-30" of 100 bytes runs from 100 - 30 = 70 to 99. A
    // header that is not understood falls back to `whole`, while a well-formed one that selects no
    // byte is `unsatisfiable`.
    const Case cases[] = {
        {nullptr, 100, Kind::whole, 0, 0},
        {"bytes=0-", 100, Kind::partial, 0, 99},
        {"bytes=10-19", 100, Kind::partial, 10, 19},
        {"bytes=90-500", 100, Kind::partial, 90, 99},  // cut to the end
        {"bytes=-30", 100, Kind::partial, 70, 99},     // the last 30
        {"bytes=-500", 100, Kind::partial, 0, 99},
        {"bytes=100-", 100, Kind::unsatisfiable, 0, 0},
        {"bytes=-0", 100, Kind::unsatisfiable, 0, 0},
        {"bytes=0-", 0, Kind::unsatisfiable, 0, 0},
        {"bytes=0-1,5-6", 100, Kind::whole, 0, 0},  // several spans
        {"items=0-1", 100, Kind::whole, 0, 0},
        {"bytes=5-2", 100, Kind::whole, 0, 0},
        {"bytes=x-", 100, Kind::whole, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header != nullptr ? c.header : "(none)");
        // A string_view cannot be built from a null pointer, so a missing header has to become
        // nullopt here.
        const std::optional<std::string_view> header =
            c.header != nullptr ? std::optional<std::string_view>(c.header) : std::nullopt;
        const ByteRangeAnswer answer = detail::parse_byte_range(header, c.size);
        EXPECT_EQ(answer.kind, c.kind);
        // The offsets mean something only for a partial answer; the zeros in the other rows are
        // not compared.
        if (c.kind == Kind::partial) {
            EXPECT_EQ(answer.first, c.first);
            EXPECT_EQ(answer.last, c.last);
        }
    }
}

// A file of 4096 known bytes in a folder of its own, and the peer serving it.
class StreamsPeerServing : public testing::Test {
protected:
    StreamsPeerServing() {
        for (int i = 0; i < 4096; ++i) {
            // 251 is prime, so the values repeat only after 251 bytes and a slice shifted by less
            // than that cannot compare equal. Byte 100 is 700 % 251 = 198, byte 101 is 205.
            content.push_back(static_cast<char>(i * 7 % 251));
        }
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before a test sends its request.
        std::ofstream(folder.path() / "media.webm", std::ios::binary) << content;
    }

    // Sends `request` and reads the reply: its head and as many body bytes
    // as Content-Length says, or until the peer closes or holds the
    // connection (nothing for a second: `held`).
    std::string exchange(const std::string& request, bool* held = nullptr) {
        const int fd = connect_to_loopback(peer.port(), false, 1000);
        EXPECT_GE(fd, 0);
        // MSG_NOSIGNAL makes a connection closed by the peer a failed expectation instead of a
        // SIGPIPE that ends the test program.
        EXPECT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        std::string reply;
        char buffer[8192];
        for (;;) {
            const std::size_t head_end = reply.find("\r\n\r\n");
            // A caller that passes `held` wants to know how the connection ends, so the length
            // check is skipped and the loop reads on until recv() returns no data.
            if (held == nullptr && head_end != std::string::npos) {
                const auto length = header_value(reply.substr(0, head_end), "Content-Length");
                // The 4 is the blank line after the head: a reply with 100 body bytes is complete
                // at head_end + 104.
                if (length && reply.size() >= head_end + 4 + std::stoul(*length)) {
                    break;
                }
            }
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                // recv() gives 0 when the peer closed and -1 with EAGAIN when the wait ran out;
                // only the latter counts as held.
                if (held != nullptr) {
                    *held = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
                }
                break;
            }
            reply.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return reply;
    }

    static std::string body_of(const std::string& reply) {
        const std::size_t end = reply.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : reply.substr(end + 4);
    }

    // The order of these members matters: `peer` is built from the path of `folder`, and is
    // destroyed before it, so serving ends while the folder object still exists.
    ScratchFolder folder;
    std::string content;
    StreamsPeer peer{StreamsPeerOptions{folder.path().string(), nullptr}};
};

TEST_F(StreamsPeerServing, AnswersRangesWithTheirBytesAndUnknownFilesWith404) {
    struct Case {
        const char* name;
        std::string request;
        int status;
        std::string body;
        std::optional<std::string> content_range;
    };
    // The checks on the request log below use positions in this list (1 is "span", 4 is
    // "missing"), so new cases belong at the end.
    const std::vector<Case> cases = {
        {"whole", "GET /media.webm HTTP/1.1\r\nHost: x\r\n\r\n", 200, content, std::nullopt},
        {"span", "GET /media.webm HTTP/1.1\r\nHost: x\r\nRange: bytes=100-199\r\n\r\n", 206,
         content.substr(100, 100), "bytes 100-199/4096"},
        {"open end", "GET /media.webm?rate=1000000 HTTP/1.1\r\nRange: bytes=4000-\r\n\r\n", 206,
         content.substr(4000), "bytes 4000-4095/4096"},
        {"past the end", "GET /media.webm HTTP/1.1\r\nRange: bytes=5000-\r\n\r\n", 416, "",
         "bytes */4096"},
        {"missing", "GET /missing.webm HTTP/1.1\r\n\r\n", 404, "Not found\n", std::nullopt},
        {"outside the folder", "GET /../media.webm HTTP/1.1\r\n\r\n", 404, "Not found\n",
         std::nullopt},
        {"video page", "GET /video.html HTTP/1.1\r\n\r\n", 200,
         std::string(stream_pages::video_page()), std::nullopt},
        {"injection page", "GET /injection.html HTTP/1.1\r\n\r\n", 200,
         std::string(stream_pages::injection_page()), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = exchange(c.request);
        const std::size_t head_end = reply.find("\r\n\r\n");
        // Stops the test here, because head_end is used as an offset from now on.
        ASSERT_NE(head_end, std::string::npos);
        const std::string head = reply.substr(0, head_end);
        EXPECT_TRUE(head.starts_with("HTTP/1.1 " + std::to_string(c.status)));
        // Compares optionals, so a case with nullopt also requires that the header is absent.
        EXPECT_EQ(header_value(head, "Content-Range"), c.content_range);
        EXPECT_EQ(header_value(head, "Content-Length"), std::to_string(c.body.size()));
        EXPECT_EQ(reply.substr(head_end + 4), c.body);
    }
    const std::vector<StreamRequest> seen = peer.requests();
    // Each exchange() sends one request and finishes before the next starts, so the log has the
    // order of the cases.
    ASSERT_EQ(seen.size(), cases.size());
    EXPECT_EQ(seen[1].range, "bytes=100-199");
    EXPECT_EQ(seen[1].status, 206);
    EXPECT_EQ(seen[4].path, "/missing.webm");
}

TEST_F(StreamsPeerServing, StallAfterSendsThatManyBytesThenHoldsTheConnection) {
    bool held = false;
    const std::string reply = exchange("GET /media.webm?stall_after=1000 HTTP/1.1\r\n\r\n", &held);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200"));
    EXPECT_EQ(body_of(reply), content.substr(0, 1000));
    // Nothing more came, and the connection was not closed.
    EXPECT_TRUE(held);
    ASSERT_TRUE(peer.wait_for_request("/media.webm"));
    // The count grows while the body goes out and may lag behind what the client has read, so only
    // its upper bound is certain.
    EXPECT_LE(peer.requests().front().body_bytes, 1000U);
}

}  // namespace
}  // namespace zelto_test::peers
