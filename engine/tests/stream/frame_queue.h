// test_manager::stream::FrameQueue: the two converted frames between the
// player's decoder thread and the engine loop that presents them.
//
// Counts: read <= written <= read + 2, both changed only under the mutex. The
// decoder fills slot `written` outside the lock (acquire, then commit); the
// loop reads slot `read` outside the lock (front, then pop). Neither touches
// the other's slot: the decoder's slot is free (written - read < 2) and the
// loop's is committed (read < written). clear() lets the loop drop what is
// queued when it stops playing; a decoder waiting for room wakes up.
//
// A slot marked endOfStream marks the end of the stream.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>

namespace test_manager::stream {

// Zeroed bytes aligned to 64, as FFmpeg's assembly wants the pictures it
// writes (av_malloc's alignment). Throws std::bad_alloc when memory is
// exhausted.
class FrameBuffer {
public:
    FrameBuffer() = default;
    explicit FrameBuffer(std::size_t size);

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

private:
    struct Free {
        void operator()(std::uint8_t* data) const;
    };
    std::unique_ptr<std::uint8_t, Free> data_;
    std::size_t size_ = 0;
};

struct FrameSlot {
    FrameBuffer pixels;      // one scaled picture (ImageLayout's scaled form)
    std::int64_t pts = 0;    // presentation time, microseconds
    bool endMarker = false;  // no picture: the stream has ended

    bool endOfStream() const { return endMarker; }
};

class FrameQueue {
public:
    static constexpr std::size_t kCapacity = 2;

    FrameQueue() = default;
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Decoder, before its first frame: every slot gets a buffer of at least
    // `bytes` zero bytes, reused for every frame; a slot whose buffer is
    // already that large keeps it, as it is.
    void allocate(std::size_t bytes);

    // Decoder: waits while the queue is full, then returns slot `written`;
    // null once a stop is requested on `stop`.
    FrameSlot* acquire(std::stop_token stop);
    // Decoder: publishes the acquired slot; returns how many frames wait now.
    std::size_t commit();

    // Loop: the oldest committed slot, or null when none waits.
    FrameSlot* front();
    // Loop: releases the front slot (never moves read past written).
    void pop();
    // Loop: drops every queued frame.
    void clear();

    std::size_t size() const;
    bool full() const { return size() >= kCapacity; }

private:
    std::uint64_t written_ = 0;
    std::uint64_t read_ = 0;
    std::array<FrameSlot, kCapacity> slots_;
    mutable std::mutex mutex_;
    std::condition_variable_any notFull_;
};

}  // namespace test_manager::stream
