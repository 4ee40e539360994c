// Byte sources: what a connection sends, read piece by piece into the
// caller's buffer. The upload test sends a request head followed by a long
// body made of one text repeated, without ever holding the body whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/http/request.h"

namespace network::http {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `capacity` further bytes into `buffer` and returns their
    // number; 0 once the source is exhausted.
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// The serialised head of a request that the caller keeps alive.
class RequestHeadSource : public ByteSource {
public:
    explicit RequestHeadSource(BaseRequest& request) : request_(&request) {}
    std::size_t read(char* buffer, std::size_t capacity) override;

private:
    BaseRequest* request_;
};

// `total` bytes of `text` repeated from its start, wrapping at its end,
// whatever the sizes of the reads. The caller keeps `text` alive; an empty
// text yields nothing.
class RepeatingTextSource : public ByteSource {
public:
    RepeatingTextSource(const std::string& text, std::uint64_t total)
        : text_(&text), remaining_(total) {}
    std::size_t read(char* buffer, std::size_t capacity) override;

private:
    const std::string* text_;
    std::size_t position_ = 0;
    std::uint64_t remaining_;
};

// The sources one after the other.
class SequenceSource : public ByteSource {
public:
    explicit SequenceSource(std::vector<std::unique_ptr<ByteSource>> sources)
        : sources_(std::move(sources)) {}
    std::size_t read(char* buffer, std::size_t capacity) override;

private:
    std::vector<std::unique_ptr<ByteSource>> sources_;
    std::size_t current_ = 0;
};

}  // namespace network::http
