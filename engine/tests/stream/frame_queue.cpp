/*
 * Hands reusable picture buffers from a decoder to a presenting loop without copying pixels. The
 * two counters only grow and index the slots modulo the capacity, so their difference is the
 * number of waiting frames. The mutex covers the counters, while a slot's contents are used
 * outside it.
 */
#include "engine/tests/stream/frame_queue.h"

#include <cstring>
#include <new>

namespace test_manager::stream {

namespace {

constexpr std::align_val_t kPictureAlignment{64};

}  // namespace

FrameBuffer::FrameBuffer(std::size_t size)
    : data_(size > 0 ? static_cast<std::uint8_t*>(::operator new[](size, kPictureAlignment))
                     : nullptr),
      size_(size) {
    if (data_) {
        std::memset(data_.get(), 0, size);
    }
}

// Memory from the aligned operator new[] must be released with the same alignment.
void FrameBuffer::Free::operator()(std::uint8_t* data) const {
    ::operator delete[](data, kPictureAlignment);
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
    // The wait also ends on a stop with the queue still full, and a stop wins even when a slot is
    // free.
    if (stop.stop_requested()) {
        return nullptr;
    }
    // With written_ at 5 and read_ at 4, this is slot 1, while the loop holds slot 0.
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
