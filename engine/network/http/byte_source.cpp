/*
 * Fills the caller's buffer from a request, a repeated text or a chain of sources, with progress
 * kept between calls.
 */
#include "engine/network/http/byte_source.h"

#include <algorithm>

namespace network::http {

std::size_t RequestHeadSource::read(char* buffer, std::size_t capacity) {
    return request_->read(buffer, capacity);
}

std::size_t RepeatingTextSource::read(char* buffer, std::size_t capacity) {
    // Without this, an empty text would lead to a modulo by zero below.
    if (text_->empty()) {
        return 0;
    }
    std::size_t written = 0;
    while (written < capacity && remaining_ > 0) {
        // With "abc", a total of 5 and a capacity of 4, this copies "abc", then "a"; the next read
        // gives "b".
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>({remaining_, capacity - written, text_->size() - position_}));
        std::copy_n(text_->data() + position_, count, buffer + written);
        written += count;
        remaining_ -= count;
        position_ = (position_ + count) % text_->size();
    }
    return written;
}

std::size_t SequenceSource::read(char* buffer, std::size_t capacity) {
    // An exhausted source gives way to the next; a read that yields nothing
    // from every remaining source ends the sequence.
    while (current_ < sources_.size()) {
        const std::size_t count = sources_[current_]->read(buffer, capacity);
        // A zero capacity says nothing about exhaustion, so the source is kept.
        if (count > 0 || capacity == 0) {
            return count;
        }
        ++current_;
    }
    return 0;
}

}  // namespace network::http
