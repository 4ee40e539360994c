#include "engine/tests/stream/refill_gate.h"

namespace test_manager::stream {

bool RefillGate::onFramesFull(std::int64_t aheadMicros, bool cannotBufferMore) {
    std::int64_t target = target_.load();
    while (target != kIdle) {
        if (target == kAny || aheadMicros >= target || cannotBufferMore) {
            if (target_.compare_exchange_weak(target, kIdle)) {
                return true;
            }
        } else if (target_.compare_exchange_weak(target, kAny)) {
            // Not far enough ahead: the next full frame queue ends the wait.
            return false;
        }
    }
    return false;
}

}  // namespace test_manager::stream
