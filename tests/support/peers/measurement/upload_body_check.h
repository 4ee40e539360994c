// Internal to the measurement peer: the check of an upload body against the
// layout the engine sends, fed as the body streams in.
//
// With boundary B and P payload bytes, the body is
//   "--B\r\nContent-Disposition: form-data; name=\"userfile\"; filename=\"file.rnd\"\r\n"
//   "Content-Type: application/octet-stream\r\n\r\n\r\n"
//   "--B\r\nContent-Disposition: form-data; name=\"submit-name\"\r\n\r\n"
//   payload
//   "\r\n--B--\r\n\r\n"
// and the payload is cut into chunks of 262144 bytes (the last one shorter),
// chunk k starting with the key "db{:04d}=" (k) and ending with "&"; the data
// between is not looked at. A chunk too short for its key and separator is
// not checked. Only these fixed places are compared, so a large body costs no
// work per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelto_test::peers::measurement {

inline constexpr std::uint64_t kUploadChunk = 262144;

std::string upload_prefix(std::string_view boundary);
std::string upload_suffix(std::string_view boundary);
std::string upload_chunk_key(std::uint64_t index);

// The boundary of "multipart/form-data; boundary=B" (B may be quoted); empty
// for any other media type or without a boundary.
std::optional<std::string> multipart_boundary(std::string_view content_type);

class UploadBodyCheck {
public:
    UploadBodyCheck(std::string boundary, std::uint64_t content_length);

    // The next bytes of the body, in order; at most content_length in all.
    void feed(std::string_view bytes);
    // Every byte fed and every checked place as expected.
    bool well_formed() const;
    // What was wrong first; empty while nothing is.
    const std::string& fault() const { return fault_; }
    // Payload bytes the layout implies (0 when the length cannot hold the frame).
    std::uint64_t payload_size() const { return payload_; }

private:
    // One place of the body that must hold `text`.
    struct Expected {
        std::uint64_t offset = 0;
        std::string text;
        std::string name;
    };
    // The places in body order: 0 the prefix, then each chunk's key and
    // separator, then the suffix. Empty past the suffix, and for the key and
    // separator of a chunk too short to hold them.
    std::optional<Expected> place(std::uint64_t index) const;
    void next_place();

    std::string boundary_;
    std::uint64_t length_;
    std::uint64_t prefix_length_ = 0;
    std::uint64_t payload_ = 0;
    std::uint64_t chunks_ = 0;
    std::uint64_t fed_ = 0;
    std::string fault_;

    std::uint64_t index_ = 0;  // of expected_
    std::optional<Expected> expected_;
    std::size_t matched_ = 0;  // bytes of expected_ seen so far
};

}  // namespace zelto_test::peers::measurement
