/*
 * Produces an upload part's multipart body piece by piece, working out from a byte offset which
 * key, data run, separator or surrounding text lies there. PartPayload does this for the payload;
 * UploadRequest puts the request head and prefix before it and the suffix after it. pieces() shows
 * the next bytes without consuming them, and seek() then moves the position and counts new payload
 * bytes. read() is built on the same two calls, so both ways of sending share one position and one
 * count.
 */
#include "engine/tests/speed/upload/upload_body.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace test_manager::upload {

namespace {

// Must not be empty: segment_at() takes a remainder by the data length.
constexpr std::string_view kEmptyData = "0";

}  // namespace

std::string uploadBodyTemplate::content_type(std::string_view boundary) {
    return fmt::format("multipart/form-data; boundary={}", boundary);
}

// The userfile part stays empty, since the line break before the second delimiter belongs to that
// delimiter; the payload that follows becomes the value of submit-name.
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

// Four digits is only a minimum width: index 10000 gives an eight-character key, so segment_at()
// works from the key's real size.
std::string uploadBodyTemplate::chunk_key(std::uint64_t index) {
    return fmt::format("db{:04d}=", index);
}

PartPayload::PartPayload(const std::string& data, std::uint64_t size, std::uint64_t block_size)
    : data_(data.empty() ? kEmptyData : std::string_view(data)),
      size_(size),
      block_size_(std::max<std::uint64_t>(block_size, 1)) {}

std::size_t PartPayload::read_at(std::uint64_t offset, char* out, std::size_t length) const {
    std::size_t copied = 0;
    std::string key;
    while (copied < length && offset < size_) {
        const std::string_view segment = segment_at(offset, key);
        const std::size_t n = std::min(length - copied, segment.size());
        std::memcpy(out + copied, segment.data(), n);
        copied += n;
        offset += n;
    }
    return copied;
}

std::string_view PartPayload::segment_at(std::uint64_t offset, std::string& key) const {
    const std::uint64_t index = offset / block_size_;
    const std::uint64_t chunk = std::min(block_size_, size_ - index * block_size_);
    const std::uint64_t position = offset - index * block_size_;
    key = uploadBodyTemplate::chunk_key(index);
    // One byte is kept for the separator. A full chunk of 262144 holds 262136 data bytes after
    // "db0000="; a chunk of 7 or less ends within the key and never reaches the separator.
    const std::uint64_t data_length = chunk > key.size() ? chunk - key.size() - 1 : 0;
    if (position < key.size()) {
        // A chunk too short for its key holds the key's first bytes.
        return std::string_view(key).substr(position, chunk - position);
    }
    if (position < key.size() + data_length) {
        // With 1000 bytes of data, byte 2500 of the run is read from 500, and the view stops at
        // the buffer's end; the next call starts again at 0.
        const std::uint64_t at = (position - key.size()) % data_.size();
        return data_.substr(
            at, std::min<std::uint64_t>(data_.size() - at, key.size() + data_length - position));
    }
    return uploadBodyTemplate::chunk_separator;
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
    std::array<std::string_view, 16> views;
    std::size_t copied = 0;
    while (copied < capacity) {
        const std::size_t count = pieces(views, capacity - copied);
        if (count == 0) {
            break;
        }
        std::size_t step = 0;
        for (const std::string_view view : std::span(views).first(count)) {
            std::memcpy(buffer + copied + step, view.data(), view.size());
            step += view.size();
        }
        // Consumes the bytes only after they are copied, because the next pieces() call overwrites
        // the keys that the views point into.
        seek(static_cast<std::int64_t>(step));
        copied += step;
    }
    return copied;
}

std::string_view UploadRequest::body_segment(std::uint64_t position, std::string& key) const {
    const std::uint64_t payload_start = prefix_->size();
    const std::uint64_t suffix_start = payload_start + payload_.size();
    if (position < payload_start) {
        return std::string_view(*prefix_).substr(position);
    }
    if (position < suffix_start) {
        return payload_.segment_at(position - payload_start, key);
    }
    return std::string_view(*suffix_).substr(std::min(position - suffix_start, suffix_->size()));
}

std::size_t UploadRequest::pieces(std::span<std::string_view> out, std::size_t limit) {
    // Sized before any view is made: growing the vector later would move the keys and leave
    // earlier views dangling.
    if (keys_.size() < out.size()) {
        keys_.resize(out.size());
    }
    std::size_t count = 0;
    std::size_t total = 0;
    std::string_view head = head_done_ ? std::string_view() : unread_head();
    std::uint64_t position = position_;
    while (count < out.size() && total < limit) {
        std::string_view piece;
        if (!head.empty()) {
            piece = std::exchange(head, std::string_view());
        } else if (position < body_size()) {
            piece = body_segment(position, keys_[count]);
            position += piece.size();
        } else {
            break;
        }
        piece = piece.substr(0, limit - total);
        out[count++] = piece;
        total += piece.size();
    }
    return count;
}

void UploadRequest::seek(std::int64_t count) {
    if (count >= 0) {
        auto forward = static_cast<std::uint64_t>(count);
        if (!head_done_) {
            const std::uint64_t in_head = std::min<std::uint64_t>(forward, unread_head().size());
            seek_head(static_cast<std::int64_t>(in_head));
            forward -= in_head;
            head_done_ = unread_head().empty();
        }
        if (head_done_) {
            position_ = std::min(position_ + forward, body_size());
        }
        // Payload bytes that went out for the first time.
        const std::uint64_t payload_start = prefix_->size();
        // With 300 head bytes unread and a prefix of 204, seek(1000) puts the body position at 700
        // and counts 496 payload bytes. A following seek(-200) and seek(200) count nothing, as the
        // mark stays at 496.
        const std::uint64_t reached =
            std::min(position_ > payload_start ? position_ - payload_start : 0, payload_.size());
        if (reached > payload_counted_) {
            if (content_counter_ != nullptr) {
                content_counter_->fetch_add(reached - payload_counted_);
            }
            payload_counted_ = reached;
        }
        return;
    }
    const auto back = static_cast<std::uint64_t>(-count);
    if (back <= position_) {
        position_ -= back;
        return;
    }
    // At body position 100, giving back 150 bytes returns 50 to the head, which pieces() must then
    // show again before the body.
    const std::uint64_t into_head = back - position_;
    position_ = 0;
    head_done_ = false;
    seek_head(-static_cast<std::int64_t>(into_head));
}

// payload_counted_ keeps its value, so payload sent again after a rewind is not counted twice.
void UploadRequest::rewind() {
    BaseRequest::rewind();
    head_done_ = false;
    position_ = 0;
}

}  // namespace test_manager::upload
