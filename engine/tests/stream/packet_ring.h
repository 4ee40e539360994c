// test_manager::stream::BasicPacketRing<Slot>: the bounded ring of packet
// slots through which the stream player's reader (on the stream-playing
// worker) hands packets to its decoder (on a plain thread of its own). A
// default-constructed Slot is the end marker that tells the decoder to drain.
//
// Hand-off: read <= written <= read + capacity, both changed only under the
// ring mutex. Slot (count mod capacity) belongs to the reader while
// written - read < capacity and count == written, and to the decoder while
// read <= count < written. The reader fills slot `written` outside the lock
// and publishes it (written + 1, "data" notified); the decoder reads slot
// `read` outside the lock and releases it (read + 1, "space" notified). A
// drop (pushEndMarker with dropPending) moves read while the decoder may still
// be reading the slot it took; the reader then writes only the end marker,
// into a slot that was free before the drop, and stops.
//
// Ending: either side can stop and the other one still returns.
//   - The reader ends with pushEndMarker: the end marker is published when a
//     slot is free, and the decoder's waits return nothing once it has taken
//     every published slot, so it ends even when the marker was dropped.
//   - The decoder ends with decoderFinished: read jumps to written and stays
//     there (a slot published afterwards is dropped at once), and the
//     reader's waits return nothing, so a reader blocked on a full ring wakes.
//   - A stop requested on the token given to a wait makes that wait return
//     nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <vector>

namespace test_manager::stream {

template <typename Slot>
class BasicPacketRing {
public:
    // capacity >= 1
    explicit BasicPacketRing(std::size_t capacity) : slots_(capacity) {}
    BasicPacketRing(const BasicPacketRing&) = delete;
    BasicPacketRing& operator=(const BasicPacketRing&) = delete;

    std::size_t capacity() const { return slots_.size(); }

    // Reader: waits while the ring is full, then returns the slot to fill
    // (slot `written`). Null once the stop is requested, the decoder has
    // finished or the reader has pushed its end marker.
    Slot* waitForSpace(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        space_.wait(lock, stop, [this] {
            return reader_done_ || decoder_done_ || written_ - read_ < slots_.size();
        });
        if (stop.stop_requested() || reader_done_ || decoder_done_) {
            return nullptr;
        }
        return &slots_[written_ % slots_.size()];
    }

    // Reader: publishes the slot returned by waitForSpace. Once the decoder
    // has finished, the slot is dropped at once: nobody will take it.
    void publish() {
        {
            std::lock_guard lock(mutex_);
            ++written_;
            if (decoder_done_) {
                read_ = written_;
            }
        }
        data_.notify_one();
    }

    // Reader, at the end of the stream or, with dropPending, after a read
    // failure: the packets not yet decoded are dropped, then a default Slot is
    // published as the end marker when a slot is free. Waits for nothing.
    void pushEndMarker(bool dropPending) {
        {
            std::lock_guard lock(mutex_);
            // Only a slot that was free before the drop: the decoder may still
            // be reading the slot it took last.
            const bool free_slot = written_ - read_ < slots_.size();
            if (dropPending) {
                read_ = written_;
            }
            if (free_slot) {
                slots_[written_ % slots_.size()] = Slot{};
                ++written_;
            }
            if (decoder_done_) {
                read_ = written_;
            }
            reader_done_ = true;
        }
        data_.notify_one();
    }

    // Decoder: waits while no published slot is left, then returns slot
    // `read`. Null once the stop is requested, or once the reader has ended
    // and every published slot was taken.
    Slot* waitForData(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        data_.wait(lock, stop, [this] { return reader_done_ || read_ < written_; });
        if (stop.stop_requested() || read_ == written_) {
            return nullptr;
        }
        return &slots_[read_ % slots_.size()];
    }

    // Decoder, after it has handed slot `read` to the decoding library.
    // Never moves read past written (a drop may have moved it already).
    void releaseSlot() {
        {
            std::lock_guard lock(mutex_);
            read_ = read_ + 1 < written_ ? read_ + 1 : written_;
        }
        space_.notify_one();
    }

    // Decoder thread, once its decoding loop has returned: whatever is still
    // published is dropped so that a reader waiting on a full ring wakes up.
    void decoderFinished() {
        {
            std::lock_guard lock(mutex_);
            read_ = written_;
            decoder_done_ = true;
        }
        space_.notify_one();
    }

    // No slot is free for the reader.
    bool full() const {
        std::lock_guard lock(mutex_);
        return written_ - read_ >= slots_.size();
    }

    std::uint64_t written() const {
        std::lock_guard lock(mutex_);
        return written_;
    }
    std::uint64_t read() const {
        std::lock_guard lock(mutex_);
        return read_;
    }

private:
    std::uint64_t written_ = 0;
    std::uint64_t read_ = 0;
    std::vector<Slot> slots_;
    mutable std::mutex mutex_;
    std::condition_variable_any space_;
    std::condition_variable_any data_;
    bool reader_done_ = false;
    bool decoder_done_ = false;
};

}  // namespace test_manager::stream
