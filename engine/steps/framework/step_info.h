// step_manager::StepInfo: the fixed facts of one step class (its id, the part
// of the run it belongs to, its start and freeze events), given to the step
// layers as a template argument.
#pragma once

#include "engine/runtime/events/event_definition.h"
#include "engine/steps/chain/step_ids.h"
#include "engine/steps/framework/step_id.h"
#include "engine/tests/run/run_state.h"

namespace step_manager {

// Compact index 0 (ZeltoEventNone) stands for "no event".
inline constexpr event::EventId kNoEvent = 0;

struct StepInfo {
    StepId id;
    test::TestPart part;
    // The event that announces each execution; kNoEvent for the silent steps.
    event::EventId start = kNoEvent;
    // The event that reports a time-out; kNoEvent when an overrun reports nothing.
    event::EventId freeze = kNoEvent;
};

}  // namespace step_manager
