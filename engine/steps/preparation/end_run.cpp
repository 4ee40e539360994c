/*
 * Ends a run: updates the live flags, emits the caller's event and hands back the end-of-run
 * error.
 */
#include "engine/steps/preparation/end_run.h"

#include <expected>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"

namespace step_manager {

BaseStep::Result end_run(event::EventManager& events, core::EngineData& data, event::EventId event,
                         bool last) {
    if (data.test) {
        data.test->running = false;
    }
    data.info.testsActive = !last;
    // Emitted after both flags are set, so a listener finds them updated.
    events.emit(event);
    return std::unexpected(BaseStep::Error::EndOfRun);
}

}  // namespace step_manager
