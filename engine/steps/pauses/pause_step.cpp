// Where a pause leads after its hold.
#include "engine/steps/pauses/pause_step.h"

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::step {

step_manager::StepId pause_outcome(utils::event_loop::ResumeReason reason,
                                   step_manager::StepId successor, event::EventManager& events,
                                   event::EventId error_event) {
    using utils::event_loop::ResumeReason;
    switch (reason) {
        case ResumeReason::Ok:
            return successor;
        case ResumeReason::Interrupted:
            // An interrupted step becomes 36 in its own layer; a 0 that gets
            // through means the run as a whole was cancelled.
            return step_manager::kNoStep;
        default:
            break;
    }
    events.emit(error_event);
    logging::loggers::step()->warn("pause ended early ({}), closing the run",
                                   utils::event_loop::to_string(reason));
    // Restarting the chain from step 1 would measure again inside the same
    // run; closing keeps what was measured.
    return step_manager::kTestEndStep;
}

}  // namespace test_manager::step
