#include "engine/tests/speed/upload/upload_body.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace test_manager::upload {

namespace {

constexpr std::string_view kEmptyData = "0";

}  // namespace

std::string uploadBodyTemplate::content_type(std::string_view boundary) {
    return fmt::format("multipart/form-data; boundary={}", boundary);
}

std::string uploadBodyTemplate::prefix(std::string_view boundary) {
    return fmt::format(
        "--{}\r\nContent-Disposition: form-data; name=\"userfile\"; "
        "filename=\"file.rnd\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n--{}\r\n"
        "Content-Disposition: form-data; name=\"submit-name\"\r\n\r\n",
        boundary, boundary);
}

std::string uploadBodyTemplate::suffix(std::string_view boundary) {
    return fmt::format("\r\n--{}--\r\n\r\n", boundary);
}

std::string uploadBodyTemplate::chunk_key(std::uint64_t index) {
    return fmt::format("db{:04d}=", index);
}

PartPayload::PartPayload(const std::string& data, std::uint64_t size, std::uint64_t block_size)
    : data_(data.empty() ? kEmptyData : std::string_view(data)),
      size_(size),
      block_size_(std::max<std::uint64_t>(block_size, 1)) {}

std::size_t PartPayload::read_at(std::uint64_t offset, char* out, std::size_t length) const {
    std::size_t copied = 0;
    while (copied < length && offset < size_) {
        const std::uint64_t index = offset / block_size_;
        const std::uint64_t chunk = std::min(block_size_, size_ - index * block_size_);
        const std::uint64_t within = offset - index * block_size_;
        const std::string key = uploadBodyTemplate::chunk_key(index);
        const std::uint64_t data_length = chunk > key.size() ? chunk - key.size() - 1 : 0;
        // Copy from within the chunk to its end or to the end of `out`.
        std::uint64_t position = within;
        while (copied < length && position < chunk) {
            if (position < key.size()) {
                const std::size_t n = std::min<std::size_t>(
                    {length - copied, key.size() - position, chunk - position});
                std::memcpy(out + copied, key.data() + position, n);
                copied += n;
                position += n;
            } else if (position < key.size() + data_length) {
                const std::uint64_t at = (position - key.size()) % data_.size();
                const std::size_t n = std::min<std::size_t>(
                    {length - copied, data_.size() - at, key.size() + data_length - position});
                std::memcpy(out + copied, data_.data() + at, n);
                copied += n;
                position += n;
            } else {
                out[copied++] = uploadBodyTemplate::chunk_separator[0];
                ++position;
            }
        }
        offset = index * block_size_ + position;
    }
    return copied;
}

UploadRequest::UploadRequest(network::Url url, const std::string& prefix, PartPayload payload,
                             const std::string& suffix, std::atomic<std::uint64_t>* content_counter)
    : BaseRequest(network::http::Method::Post, std::move(url)),
      prefix_(&prefix),
      payload_(payload),
      suffix_(&suffix),
      content_counter_(content_counter) {}

std::uint64_t UploadRequest::body_size() const {
    return prefix_->size() + payload_.size() + suffix_->size();
}

std::size_t UploadRequest::read(char* buffer, std::size_t capacity) {
    std::size_t copied = 0;
    if (!head_done_) {
        copied = BaseRequest::read(buffer, capacity);
        if (copied == capacity) {
            return copied;
        }
        head_done_ = true;
    }
    return copied + read_body(buffer + copied, capacity - copied);
}

std::size_t UploadRequest::read_body(char* buffer, std::size_t capacity) {
    std::size_t copied = 0;
    const std::uint64_t payload_start = prefix_->size();
    const std::uint64_t suffix_start = payload_start + payload_.size();
    while (copied < capacity && position_ < body_size()) {
        std::size_t n = 0;
        if (position_ < payload_start) {
            n = std::min<std::size_t>(capacity - copied, payload_start - position_);
            std::memcpy(buffer + copied, prefix_->data() + position_, n);
        } else if (position_ < suffix_start) {
            const std::uint64_t offset = position_ - payload_start;
            n = payload_.read_at(offset, buffer + copied, capacity - copied);
            const std::uint64_t reached = offset + n;
            if (reached > payload_counted_) {
                if (content_counter_ != nullptr) {
                    content_counter_->fetch_add(reached - payload_counted_);
                }
                payload_counted_ = reached;
            }
        } else {
            const std::uint64_t offset = position_ - suffix_start;
            n = std::min<std::size_t>(capacity - copied, suffix_->size() - offset);
            std::memcpy(buffer + copied, suffix_->data() + offset, n);
        }
        copied += n;
        position_ += n;
    }
    return copied;
}

void UploadRequest::seek(std::int64_t count) {
    if (count >= 0) {
        if (head_done_) {
            position_ = std::min(position_ + static_cast<std::uint64_t>(count), body_size());
        } else {
            BaseRequest::seek(count);
        }
        return;
    }
    const auto back = static_cast<std::uint64_t>(-count);
    if (back <= position_) {
        position_ -= back;
        return;
    }
    const std::uint64_t into_head = back - position_;
    position_ = 0;
    head_done_ = false;
    seek_head(-static_cast<std::int64_t>(into_head));
}

void UploadRequest::rewind() {
    BaseRequest::rewind();
    head_done_ = false;
    position_ = 0;
}

}  // namespace test_manager::upload
