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
// A slot whose pixels are empty marks the end of the stream.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <vector>

namespace test_manager::stream {

struct FrameSlot {
    std::vector<std::uint8_t> pixels;  // one frame in the view's format; empty: end marker
    std::int64_t pts = 0;              // presentation time, microseconds

    bool endOfStream() const { return pixels.empty(); }
};

class FrameQueue {
public:
    static constexpr std::size_t kCapacity = 2;

    FrameQueue() = default;
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Decoder, before its first frame: every slot gets `frameBytes` zero bytes,
    // allocated once and reused.
    void allocate(std::size_t frameBytes);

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
