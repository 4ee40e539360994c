// The measurement peer's pure parts: request targets, pacing arithmetic, the
// upload layout check and the /tcpinfo reply.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/peers/measurement/measurement_target.h"
#include "support/peers/measurement/pacing.h"
#include "support/peers/measurement/request_head.h"
#include "support/peers/measurement/tcp_statistics.h"
#include "support/peers/measurement/upload_body_check.h"

namespace {

namespace m = zelto_test::peers::measurement;
using namespace std::chrono_literals;

// Checks the pure functions of the peer against literal inputs and worked results, with no socket
// and no clock. The upload tests share one reference layout: engine_body builds a body, and
// check_in_pieces feeds it to an UploadBodyCheck in slices of a chosen size, either untouched or
// with a byte changed. The table-driven tests stream the failing input into the message, since the
// line number alone would not tell which row failed. No test leaves state behind for another.
TEST(MeasurementTarget, ReadsParametersAfterEitherQuestionMark) {
    const m::Target target = m::parse_target("/download?size=1000?th=3&r=1700000000");
    EXPECT_EQ(target.path, "/download");
    EXPECT_EQ(target.number("size"), 1000u);
    EXPECT_EQ(target.number("th"), 3u);
    EXPECT_EQ(target.number("r"), 1700000000u);
    EXPECT_EQ(target.parameter("rate"), std::nullopt);

    // Without a "?" the search gives npos, and the whole target becomes the path.
    const m::Target bare = m::parse_target("/latency");
    EXPECT_EQ(bare.path, "/latency");
    EXPECT_TRUE(bare.parameters.empty());
}

TEST(MeasurementTarget, NumbersAreDecimalDigitsOnly) {
    // The two long numbers are 2^64 - 1 and 2^64, the last value that fits and the first that does
    // not.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"0", 0},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(m::parse_decimal(text), expected) << text;
    }
}

TEST(RequestHead, TakesOneHeadAndLeavesTheBody) {
    // The buffer runs on past the four announced body bytes into "GET", the start of a following
    // request. take_head must stop at the empty line and leave both in place, whatever
    // Content-Length says.
    std::string buffer =
        "POST /upload?th=0 HTTP/1.1\r\nContent-Length: 4\r\nConnection: Keep-Alive, "
        "Upgrade\r\n\r\nbodyGET";
    m::RequestHead head;
    ASSERT_EQ(m::take_head(buffer, head), m::HeadStatus::done);
    EXPECT_EQ(head.method, "POST");
    EXPECT_EQ(head.target, "/upload?th=0");
    EXPECT_EQ(m::content_length(head), 4u);
    // The name and the token are in lower case while the head has "Connection: Keep-Alive,
    // Upgrade", so this covers case folding and the splitting of the list at once.
    EXPECT_TRUE(head.header_has_token("connection", "keep-alive"));
    EXPECT_FALSE(head.header_has_token("Connection", "close"));
    EXPECT_EQ(buffer, "bodyGET");

    std::string partial = "GET / HTTP/1.1\r\nHost: x\r\n";
    EXPECT_EQ(m::take_head(partial, head), m::HeadStatus::need_more);
    std::string broken = "GET\r\n\r\n";
    EXPECT_EQ(m::take_head(broken, head), m::HeadStatus::failed);
    // There is no empty line here, but the 19 bytes before the filler push the buffer past
    // kMaxHead. That turns need_more into too_large, so a head without an end cannot grow the
    // buffer for ever.
    std::string huge = "GET / HTTP/1.1\r\nX: " + std::string(m::kMaxHead, 'a');
    EXPECT_EQ(m::take_head(huge, head), m::HeadStatus::too_large);
}

TEST(Pacing, DelaysUntilTheRateAllowsTheNextSlice) {
    struct Case {
        std::uint64_t rate, sent, next;
        std::chrono::nanoseconds elapsed, expected;
    };
    // Each expected wait is (sent + next) / rate less the elapsed time, and never below zero.
    // Third row: 1000 bytes at 1000 per second are due at 1 s, and 600 ms have passed, which
    // leaves 400 ms. Fourth row: 2,010,000 bytes at 1,000,000 per second are due at 2010 ms, less
    // 1 s gives 1010 ms.
    const std::vector<Case> cases = {
        {1000, 0, 500, 0ns, 500ms},                  // the first slice waits for its own time
        {1000, 0, 500, 600ms, 0ns},                  // already due
        {1000, 500, 500, 600ms, 400ms},              // due at one second
        {1'000'000, 2'000'000, 10'000, 1s, 1010ms},  // ahead of the rate by a second
        {1000, 0, 500, -5ms, 500ms},                 // a clock before the start counts as 0
        // Large counts do not overflow: 10 TB at 10 GB/s is due at 1000 s.
        {10'000'000'000, 10'000'000'000'000, 0, 999s, 1s},
        {1, UINT64_MAX - 1, 1, 0ns, std::chrono::nanoseconds(INT64_MAX)},  // capped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m::pacing_delay(c.rate, c.sent, c.next, c.elapsed), c.expected)
            << c.rate << " " << c.sent << " " << c.next;
    }
}

// A slice is rate / 50 held between 1 and the largest size: 100,000 gives 2000, 10 gives 0 and is
// raised to 1, and 1,000,000,000 gives 20,000,000 and is cut to 4096.
TEST(Pacing, SlicesAreAboutTwentyMillisecondsWorth) {
    EXPECT_EQ(m::pacing_slice(0, 4096), 4096u);        // unlimited: the largest
    EXPECT_EQ(m::pacing_slice(100'000, 4096), 2000u);  // 20 ms at 100 kB/s
    EXPECT_EQ(m::pacing_slice(10, 4096), 1u);          // never empty
    EXPECT_EQ(m::pacing_slice(1'000'000'000, 4096), 4096u);
}

// The body exactly as the engine lays it out, with the data bytes all 'x'.
std::string engine_body(const std::string& boundary, std::uint64_t payload) {
    std::string body = m::upload_prefix(boundary);
    // Chunk k starts at payload byte k * kUploadChunk. The loop ends when that start reaches the
    // payload size, so a payload of 0 has no chunk and an exact multiple gets no empty one at its
    // end.
    for (std::uint64_t k = 0; k * m::kUploadChunk < payload; ++k) {
        const std::uint64_t size = std::min(m::kUploadChunk, payload - k * m::kUploadChunk);
        const std::string key = m::upload_chunk_key(k);
        // The key and the closing "&" count towards the chunk's size. For a payload of 2048 that
        // is 7 bytes of "db0000=", 2040 of filler and 1 separator. A chunk too small for both is
        // filler only.
        if (size >= key.size() + 1) {
            body += key + std::string(size - key.size() - 1, 'x') + "&";
        } else {
            body += std::string(size, 'x');
        }
    }
    return body + m::upload_suffix(boundary);
}

// The checker is told the full length first and then fed slices in order, the last one cut short
// by substr. A piece of 0 would loop for ever on a body that is not empty. The fault text is
// copied out on success too, so callers can print it in either case.
bool check_in_pieces(const std::string& boundary, const std::string& body, std::size_t piece,
                     std::string* fault = nullptr) {
    m::UploadBodyCheck check(boundary, body.size());
    for (std::size_t at = 0; at < body.size(); at += piece) {
        check.feed(std::string_view(body).substr(at, piece));
    }
    if (fault != nullptr) {
        *fault = check.fault();
    }
    return check.well_formed();
}

TEST(UploadBodyCheck, FrameHasTheLengthsTheEngineAnnounces) {
    const std::string boundary = "AbCdEfGhIjKlMn";  // 14 characters, as the engine draws
    // Together these make 228 bytes, the frame size that the message for a body of 100 bytes
    // quotes further down.
    EXPECT_EQ(m::upload_prefix(boundary).size(), 204u);
    EXPECT_EQ(m::upload_suffix(boundary).size(), 24u);
    EXPECT_EQ(m::upload_chunk_key(0), "db0000=");
    // The chunk number is padded to four digits but not limited to them, so the key's length
    // varies and engine_body has to measure it.
    EXPECT_EQ(m::upload_chunk_key(12345), "db12345=");
}

TEST(UploadBodyCheck, AcceptsTheEngineLayoutWhateverThePieces) {
    const std::string boundary = "AbCdEfGhIjKlMn";
    // 2048: one chunk; 600000: 262144, 262144, 75712; 0: the frame only;
    // 262147: a last chunk of 3 bytes, too short for its key.
    for (const std::uint64_t payload : {2048ull, 600000ull, 0ull, 262147ull, 262144ull}) {
        const std::string body = engine_body(boundary, payload);
        // Pieces of 1 and 7 bytes split keys and boundaries across calls, which shows that the
        // checker carries its position from one feed to the next.
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{7}, std::size_t{65536}, body.size()}) {
            std::string fault;
            EXPECT_TRUE(check_in_pieces(boundary, body, piece, &fault))
                << payload << " in pieces of " << piece << ": " << fault;
        }
    }
}

TEST(UploadBodyCheck, NamesTheFirstPlaceThatDiffers) {
    const std::string boundary = "AbCdEfGhIjKlMn";
    const std::string good = engine_body(boundary, 600000);
    const std::size_t prefix = m::upload_prefix(boundary).size();
    struct Case {
        std::string name;
        std::size_t offset;  // byte changed
        std::string fault;
    };
    // The reported offset is where the differing place begins, not the byte that was changed: byte
    // 2 of the prefix is reported as 0, and byte 5 of the second key as the start of chunk 1. A
    // separator is one byte long, so there the two agree.
    const std::vector<Case> cases = {
        {"prefix", 2, "prefix differs (body offset 0)"},
        {"second key", prefix + m::kUploadChunk + 5,
         fmt::format("key of chunk 1 differs (body offset {})", prefix + m::kUploadChunk)},
        {"first separator", prefix + m::kUploadChunk - 1,
         fmt::format("separator of chunk 0 differs (body offset {})",
                     prefix + m::kUploadChunk - 1)},
        {"suffix", good.size() - 3,
         fmt::format("suffix differs (body offset {})", prefix + 600000)},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        // Flipping one bit always yields a different byte, whatever was there before.
        bad[c.offset] ^= 0x20;
        std::string fault;
        EXPECT_FALSE(check_in_pieces(boundary, bad, 4096, &fault)) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
    }
    // The data between the places is not looked at.
    std::string data_changed = good;
    // Offset 1000 lies behind the key of chunk 0 and far before its separator, so this "&" is
    // plain data.
    data_changed[prefix + 1000] = '&';
    EXPECT_TRUE(check_in_pieces(boundary, data_changed, 4096));
}

TEST(UploadBodyCheck, RejectsAWrongBoundaryAShortBodyAndAMissingTail) {
    const std::string good = engine_body("AbCdEfGhIjKlMn", 2048);
    std::string fault;
    EXPECT_FALSE(check_in_pieces("ZZCdEfGhIjKlMn", good, 512, &fault));
    EXPECT_EQ(fault, "prefix differs (body offset 0)");

    // Nothing is fed here: the announced length alone is too small to hold the frame.
    m::UploadBodyCheck tiny("AbCdEfGhIjKlMn", 100);
    EXPECT_FALSE(tiny.well_formed());
    EXPECT_EQ(tiny.fault(), "body of 100 bytes is shorter than its frame of 228");

    // All places matched so far, but the body ended early.
    m::UploadBodyCheck cut("AbCdEfGhIjKlMn", good.size());
    // Only the last byte of the suffix is held back. The fault stays empty although the body is
    // not well formed, so an empty fault must not be read as success.
    cut.feed(std::string_view(good).substr(0, good.size() - 1));
    EXPECT_FALSE(cut.well_formed());
    EXPECT_EQ(cut.fault(), "");
}

TEST(MultipartBoundary, ReadsTheBoundaryOfAFormOnly) {
    // The rows cover letter case in the type and the parameter name, quotes that are stripped, and
    // another parameter standing first. An empty boundary counts as none, and a different media
    // type gives nothing even when it carries a boundary.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"multipart/form-data; boundary=AbCdEfGhIjKlMn", "AbCdEfGhIjKlMn"},
        {"Multipart/Form-Data;boundary=\"quoted\"", "quoted"},
        {"multipart/form-data; charset=utf-8; BOUNDARY=x", "x"},
        {"multipart/form-data", std::nullopt},
        {"multipart/form-data; boundary=", std::nullopt},
        {"application/octet-stream; boundary=x", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(m::multipart_boundary(value), expected) << value;
    }
}

TEST(TcpinfoReply, ListsConnectionsOrSaysThereAreNone) {
    EXPECT_EQ(m::tcpinfo_reply({}), nlohmann::json({{"status", "NO_DATA"}}));
    const nlohmann::json reply =
        m::tcpinfo_reply({{10, 20, 1, 250, 40, 50000}, {3, 4, 0, 0, 0, 50001}});
    EXPECT_EQ(reply["status"], "OK");
    // This has to stop the test on a mismatch: reply is const, and indexing a const json array
    // past its end is undefined.
    ASSERT_EQ(reply["values"].size(), 2u);
    EXPECT_EQ(reply["values"][0], nlohmann::json({{"segs_in", 10},
                                                  {"segs_out", 20},
                                                  {"total_retrans", 1},
                                                  {"rtt", 250},
                                                  {"rttvar", 40},
                                                  {"remote_port", 50000}}));
    EXPECT_EQ(reply["values"][1]["remote_port"], 50001);
}

}  // namespace
