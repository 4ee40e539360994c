// test_manager::stream::RefillGate: when the player's loop, waiting for the
// first frames or in a stall, may go on playing.
//
// The loop arms the gate before it waits; the reader and the decoder consult
// it each time they see the frame queue full. A wait is ended once:
//   any      --full frame queue-->                           ended (idle)
//   target   --full, read ahead of played by >= target-->    ended (idle)
//   target   --full, less ahead, more could be buffered-->   any (spent)
//   target   --full, nothing more can be buffered-->         ended (idle)
//   idle     --full-->                                       idle (no resume)
// so a full frame queue during steady playback ends no wait, and a stall that
// begins later is not cut short by a resume meant for an earlier one.
// Thread-safe; every transition is one atomic exchange.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace test_manager::stream {

class RefillGate {
public:
    // Armed as `any`: the first full frame queue ends the preload.
    RefillGate() = default;

    // The loop, before a stall's wait: end it once the read position is
    // `aheadMicros` ahead of the played one.
    void arm(std::int64_t aheadMicros) { target_.store(aheadMicros); }
    // The loop, after its wait ended.
    void disarm() { target_.store(kIdle); }
    bool armed() const { return target_.load() != kIdle; }

    // Reader or decoder, on a full frame queue: true when the loop's wait is
    // to be ended now (true once per arming). `cannotBufferMore` when the
    // packet queue is full or reading has ended.
    bool onFramesFull(std::int64_t aheadMicros, bool cannotBufferMore);

private:
    static constexpr std::int64_t kIdle = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kAny = std::numeric_limits<std::int64_t>::min();

    std::atomic<std::int64_t> target_{kAny};
};

}  // namespace test_manager::stream
