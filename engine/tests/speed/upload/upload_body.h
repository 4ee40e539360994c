// The multipart body of one upload part and the request that streams it.
//
//   prefix   "--B\r\nContent-Disposition: form-data; name=\"userfile\"; filename=\"file.rnd\"\r\n
//             Content-Type: application/octet-stream\r\n\r\n\r\n--B\r\nContent-Disposition:
//             form-data; name=\"submit-name\"\r\n\r\n"                     (204 bytes, B of 14)
//   payload  P bytes in chunks of at most 262144: "db0000=" + data + "&", "db0001=" + ...
//   suffix   "\r\n--B--\r\n\r\n"                                          (24 bytes)
//
// Every chunk's data starts at the start of the data buffer and repeats it
// as needed. A last chunk too short for its key and separator holds the
// first bytes of "<key>&", so that the payload is always exactly P bytes.
// The payload is never assembled: its bytes are shown in place (the keys,
// the shared data buffer, the separator) from any offset, so the client
// sends them without a copy and may give back bytes that a socket did not
// take.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/network/http/request.h"

namespace test_manager::upload {

inline constexpr std::uint64_t kBlockSize = 262144;

struct uploadBodyTemplate {
    static std::string content_type(std::string_view boundary);
    static std::string prefix(std::string_view boundary);
    static std::string suffix(std::string_view boundary);
    static std::string chunk_key(std::uint64_t index);
    static constexpr std::string_view chunk_separator = "&";
};

// The payload of one part over a shared data buffer (kept alive by the
// caller; an empty buffer reads as "0").
class PartPayload {
public:
    PartPayload(const std::string& data, std::uint64_t size, std::uint64_t block_size = kBlockSize);

    std::uint64_t size() const { return size_; }
    // Copies up to `length` bytes from `offset` on; returns their number.
    std::size_t read_at(std::uint64_t offset, char* out, std::size_t length) const;
    // The bytes from `offset` (below size()) to the end of its key, data run
    // or separator; a key is written into `key`, which the view points into.
    std::string_view segment_at(std::uint64_t offset, std::string& key) const;

private:
    std::string_view data_;
    std::uint64_t size_;
    std::uint64_t block_size_;
};

// A POST whose body is prefix, payload and suffix. Payload bytes that go
// out for the first time are added to `content_counter`, so it grows by
// exactly P for a part that was sent whole, whatever the client re-reads.
// `prefix`, `suffix` and the payload's data outlive the request.
class UploadRequest final : public network::http::BaseRequest {
public:
    UploadRequest(network::Url url, const std::string& prefix, PartPayload payload,
                  const std::string& suffix, std::atomic<std::uint64_t>* content_counter);

    // prefix + payload + suffix.
    std::uint64_t body_size() const;

    std::size_t read(char* buffer, std::size_t capacity) override;
    void seek(std::int64_t count) override;
    void rewind() override;
    std::size_t pieces(std::span<std::string_view> out, std::size_t limit) override;

private:
    // The body bytes in place from `position` on; keys are written to `key`.
    std::string_view body_segment(std::uint64_t position, std::string& key) const;

    const std::string* prefix_;
    PartPayload payload_;
    const std::string* suffix_;
    std::atomic<std::uint64_t>* content_counter_;
    bool head_done_ = false;
    std::uint64_t position_ = 0;         // within the body
    std::uint64_t payload_counted_ = 0;  // payload bytes already counted
    std::vector<std::string> keys_;      // the keys that the last pieces show
};

}  // namespace test_manager::upload
