// When a full frame queue ends the player's preload or stall, and when not.
#include "engine/tests/stream/refill_gate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace test_manager::stream {
namespace {

// Replays short scripts of arm, disarm and full-queue reports against a gate and checks which
// report resumes the waiting loop. The steps of a script share one gate, so each result depends on
// the steps before it. A wait may be ended by one report only; later reports stay silent until the
// gate is armed again.
TEST(RefillGate, EndsEachWaitOnceAndNoWaitThatWasNotArmed) {
    // A step: arm with a target (or disarm), or report a full frame queue and
    // expect whether the waiting loop is resumed.
    struct Step {
        enum { arm, disarm, full } kind;
        // For a full step this is the value reported, which the gate compares with the armed
        // target.
        std::int64_t ahead = 0;  // the target for arm
        bool cannotBufferMore = false;
        bool resumes = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the third script 100'000 misses the target of 200'000 and uses it up, so 120'000 resumes
    // although it is also below. When nothing more can be buffered, 10'000 is enough at once, but
    // not after a disarm.
    const Case cases[] = {
        {"preload: the first full queue, then nothing until armed again",
         {{Step::full, -5, false, true},
          {Step::full, 0, false, false},
          {Step::full, 900'000, false, false}}},
        {"stall refilled far enough",
         {{Step::full, 0, false, true},
          {Step::arm, 200'000},
          {Step::full, 250'000, false, true},
          {Step::full, 300'000, false, false}}},
        {"stall not far enough: spent, the next full queue resumes",
         {{Step::full, 0, false, true},
          {Step::arm, 200'000},
          {Step::full, 100'000, false, false},
          {Step::full, 120'000, false, true},
          {Step::full, 140'000, false, false}}},
        {"nothing more can be buffered",
         {{Step::full, 0, false, true}, {Step::arm, 200'000}, {Step::full, 10'000, true, true}}},
        {"disarmed after the wait ended otherwise",
         {{Step::full, 0, false, true},
          {Step::arm, 200'000},
          {Step::disarm},
          {Step::full, 500'000, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gate is already armed and has no target, as even -5 resumes it; the other scripts
        // spend that first wait before arming their own.
        RefillGate gate;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(i);
            switch (step.kind) {
                case Step::arm:
                    gate.arm(step.ahead);
                    EXPECT_TRUE(gate.armed());
                    break;
                case Step::disarm:
                    gate.disarm();
                    EXPECT_FALSE(gate.armed());
                    break;
                case Step::full:
                    EXPECT_EQ(gate.onFramesFull(step.ahead, step.cannotBufferMore), step.resumes);
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace test_manager::stream
