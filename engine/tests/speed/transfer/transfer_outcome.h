// test_manager::common::TransferOutcome: how a transfer task's main coroutine
// or a whole transfer phase ended.
#pragma once

#include <cstdint>

namespace test_manager::common {

// The values match ResumeReason Ok, Interrupted and Error, which is what the
// task runner carries them as (it adds 3 for an exception and 4 when the
// task's loop stopped before the task ended).
enum class TransferOutcome : std::int32_t {
    Done = 0,       // ran to its end
    Cancelled = 1,  // terminated, interrupted, or (duration mode) the loop ended
    Failed = 3,     // a task's request failed, or a phase could not start its tasks
};

}  // namespace test_manager::common
