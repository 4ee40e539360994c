#include "engine/tests/stream/frame_queue.h"

#include <new>

extern "C" {
#include <libavutil/mem.h>
}

namespace test_manager::stream {

FrameBuffer::FrameBuffer(std::size_t size)
    : data_(static_cast<std::uint8_t*>(av_mallocz(size))), size_(size) {
    if (!data_ && size > 0) {
        throw std::bad_alloc();
    }
}

void FrameBuffer::Free::operator()(std::uint8_t* data) const {
    av_free(data);
}

void FrameQueue::allocate(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    for (FrameSlot& slot : slots_) {
        if (slot.pixels.size() < bytes) {
            slot.pixels = FrameBuffer(bytes);
        }
        slot.pts = 0;
        slot.endMarker = false;
    }
}

FrameSlot* FrameQueue::acquire(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, stop, [this] { return written_ - read_ < kCapacity; });
    if (stop.stop_requested()) {
        return nullptr;
    }
    return &slots_[written_ % kCapacity];
}

std::size_t FrameQueue::commit() {
    std::lock_guard lock(mutex_);
    ++written_;
    return written_ - read_;
}

FrameSlot* FrameQueue::front() {
    std::lock_guard lock(mutex_);
    return read_ < written_ ? &slots_[read_ % kCapacity] : nullptr;
}

void FrameQueue::pop() {
    {
        std::lock_guard lock(mutex_);
        if (read_ < written_) {
            ++read_;
        }
    }
    notFull_.notify_one();
}

void FrameQueue::clear() {
    {
        std::lock_guard lock(mutex_);
        read_ = written_;
    }
    notFull_.notify_one();
}

std::size_t FrameQueue::size() const {
    std::lock_guard lock(mutex_);
    return written_ - read_;
}

}  // namespace test_manager::stream
