#include "engine/tests/speed/upload/upload_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace test_manager::upload;

const std::string kBoundary = "AbCdEfGhIjKlMn";  // 14 characters, as tasks draw them

std::string payload_bytes(const std::string& data, std::uint64_t size) {
    PartPayload payload(data, size);
    std::string out(size, '\0');
    EXPECT_EQ(payload.read_at(0, out.data(), out.size()), size);
    return out;
}

// Reads the whole request in pieces of `piece` bytes.
std::string read_all(UploadRequest& request, std::size_t piece) {
    std::string out;
    std::vector<char> buffer(piece);
    while (const std::size_t n = request.read(buffer.data(), buffer.size())) {
        out.append(buffer.data(), n);
    }
    return out;
}

TEST(UploadBody, PrefixAndSuffixFrameTheSubmitNameField) {
    const std::string prefix = uploadBodyTemplate::prefix(kBoundary);
    const std::string suffix = uploadBodyTemplate::suffix(kBoundary);
    EXPECT_EQ(prefix.size(), 204U);
    EXPECT_EQ(suffix.size(), 24U);
    EXPECT_TRUE(
        prefix.starts_with("--AbCdEfGhIjKlMn\r\nContent-Disposition: form-data; "
                           "name=\"userfile\"; filename=\"file.rnd\"\r\n"));
    EXPECT_TRUE(
        prefix.ends_with("--AbCdEfGhIjKlMn\r\nContent-Disposition: form-data; "
                         "name=\"submit-name\"\r\n\r\n"));
    EXPECT_EQ(suffix, "\r\n--AbCdEfGhIjKlMn--\r\n\r\n");
    EXPECT_EQ(uploadBodyTemplate::content_type(kBoundary),
              "multipart/form-data; boundary=AbCdEfGhIjKlMn");
}

TEST(UploadBody, ChunksAreKeyedBlocksThatAddUpToThePartSize) {
    const std::string data = "0123456789";
    struct Case {
        std::uint64_t size;
        std::vector<std::uint64_t> chunks;
    };
    for (const Case& c : {
             Case{2048, {2048}},
             Case{600000, {262144, 262144, 75712}},
             Case{262144, {262144}},
             Case{0, {}},
         }) {
        const std::string bytes = payload_bytes(data, c.size);
        ASSERT_EQ(bytes.size(), c.size);
        std::uint64_t at = 0;
        for (std::size_t k = 0; k < c.chunks.size(); ++k) {
            const std::string chunk = bytes.substr(at, c.chunks[k]);
            EXPECT_EQ(chunk.substr(0, 7), uploadBodyTemplate::chunk_key(k)) << c.size << ' ' << k;
            EXPECT_EQ(chunk.back(), '&');
            // The data of every chunk starts again at the start of the buffer.
            EXPECT_EQ(chunk.substr(7, 12), "012345678901");
            at += c.chunks[k];
        }
        EXPECT_EQ(at, c.size);
    }
    EXPECT_EQ(uploadBodyTemplate::chunk_key(2), "db0002=");
}

// A last chunk shorter than its key and separator still has exactly the
// bytes that remain, so the body keeps its announced length.
TEST(UploadBody, TinyLastChunksKeepTheLengthExact) {
    const std::string data = "xyz";
    const std::string prefix = uploadBodyTemplate::prefix(kBoundary);
    const std::string suffix = uploadBodyTemplate::suffix(kBoundary);
    for (std::uint64_t tail = 1; tail <= 9; ++tail) {
        const std::uint64_t size = kBlockSize + tail;
        const std::string bytes = payload_bytes(data, size);
        ASSERT_EQ(bytes.size(), size) << tail;
        // The first bytes of "<key>&", then data once the chunk has room.
        const std::string expected_last =
            tail <= 8 ? std::string("db0001=&").substr(0, tail) : std::string("db0001=x&");
        EXPECT_EQ(bytes.substr(kBlockSize), expected_last) << tail;

        // What goes on the wire is exactly what "Content-Length" announces.
        UploadRequest request(*network::Url::parse("http://h/up"), prefix, PartPayload(data, size),
                              suffix, nullptr);
        request.setHeader("Content-Length", std::to_string(request.body_size()));
        const std::string wire = read_all(request, 4096);
        EXPECT_EQ(wire.size() - (wire.find("\r\n\r\n") + 4), size + 228) << tail;
        EXPECT_NE(wire.find("Content-Length: " + std::to_string(size + 228) + "\r\n"),
                  std::string::npos);
    }
}

TEST(UploadBody, ShortDataRepeatsWithinAChunk) {
    const std::string data = "ab";
    EXPECT_EQ(payload_bytes(data, 20), "db0000=abababababab&");
}

class UploadRequestTest : public ::testing::Test {
protected:
    std::string prefix = uploadBodyTemplate::prefix(kBoundary);
    std::string suffix = uploadBodyTemplate::suffix(kBoundary);
    std::string data = "payload-data";
    std::atomic<std::uint64_t> content{0};
};

TEST_F(UploadRequestTest, HeadAndBodyComeInOneStreamAndContentCountsThePayloadOnly) {
    UploadRequest request(*network::Url::parse("http://127.0.0.1:9/upload"), prefix,
                          PartPayload(data, 2048), suffix, &content);
    request.setHeader("Content-Length", std::to_string(request.body_size()));
    EXPECT_EQ(request.body_size(), 2276U);
    const std::string wire = read_all(request, 1000);
    const auto body_start = wire.find("\r\n\r\n") + 4;
    EXPECT_NE(wire.find("Content-Length: 2276\r\n"), std::string::npos);
    EXPECT_EQ(wire.size() - body_start, 2276U);
    EXPECT_EQ(wire.substr(body_start, prefix.size()), prefix);
    EXPECT_EQ(wire.substr(body_start + prefix.size(), 2048), payload_bytes(data, 2048));
    EXPECT_EQ(wire.substr(wire.size() - suffix.size()), suffix);
    EXPECT_EQ(content.load(), 2048U);
}

// Bytes a socket did not take are read again without being counted twice.
TEST_F(UploadRequestTest, GivenBackBytesComeAgainAndCountOnce) {
    UploadRequest request(*network::Url::parse("http://127.0.0.1:9/upload"), prefix,
                          PartPayload(data, 5000), suffix, &content);
    UploadRequest reference(*network::Url::parse("http://127.0.0.1:9/upload"), prefix,
                            PartPayload(data, 5000), suffix, nullptr);
    const std::string expected = read_all(reference, 4096);

    std::string wire;
    std::vector<char> buffer(700);
    while (const std::size_t n = request.read(buffer.data(), buffer.size())) {
        // Keep only part of every read, as a socket that takes fewer bytes.
        const std::size_t kept = n > 300 ? n - 300 : n;
        wire.append(buffer.data(), kept);
        request.seek(-static_cast<std::int64_t>(n - kept));
    }
    EXPECT_EQ(wire, expected);
    EXPECT_EQ(content.load(), 5000U);

    request.rewind();
    EXPECT_EQ(read_all(request, 333), expected);
    EXPECT_EQ(content.load(), 5000U);
}

// The client sends from the pieces in place, a socket taking any number of
// bytes (across the head's end, a key, a data run): the wire is what read()
// hands out, the payload is counted once, and its data is the shared buffer
// itself, not a copy of it.
TEST_F(UploadRequestTest, PiecesInPlaceSendTheSameBytesAsReads) {
    const std::string big_data(100000, 'd');
    const auto url = *network::Url::parse("http://127.0.0.1:9/upload");
    const std::uint64_t size = 2 * kBlockSize + 5;
    UploadRequest reference(url, prefix, PartPayload(big_data, size), suffix, nullptr);
    reference.setHeader("Content-Length", std::to_string(reference.body_size()));
    const std::string expected = read_all(reference, 4096);

    for (const std::size_t taken : {std::size_t{999}, std::size_t{70001}}) {
        content = 0;
        UploadRequest request(url, prefix, PartPayload(big_data, size), suffix, &content);
        request.setHeader("Content-Length", std::to_string(request.body_size()));
        std::string wire;
        std::array<std::string_view, 8> pieces;
        bool data_in_place = false;
        while (const std::size_t count = request.pieces(pieces, 300000)) {
            // The socket takes `taken` bytes of what the pieces show.
            std::size_t left = taken;
            for (const std::string_view piece : std::span(pieces).first(count)) {
                data_in_place =
                    data_in_place || (piece.size() > 1000 && piece.data() >= big_data.data() &&
                                      piece.data() < big_data.data() + big_data.size());
                const std::size_t n = std::min(left, piece.size());
                wire.append(piece.substr(0, n));
                left -= n;
            }
            request.seek(static_cast<std::int64_t>(taken - left));
        }
        EXPECT_EQ(wire, expected) << taken;
        EXPECT_EQ(content.load(), size) << taken;
        EXPECT_TRUE(data_in_place) << taken;
    }
}

}  // namespace
