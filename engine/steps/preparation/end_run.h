// step_manager::end_run: how a step ends the whole test run from inside
// (a refused configuration, the last run of a series).
#pragma once

#include "engine/runtime/events/event_definition.h"
#include "engine/steps/framework/base_step.h"

namespace core {
struct EngineData;
}
namespace event {
class EventManager;
}

namespace step_manager {

// The live test stops running, the engine's tests stay active unless this is
// the last run (`last`), `event` is emitted, and the result is the error that
// ends the run without a failure.
BaseStep::Result end_run(event::EventManager& events, core::EngineData& data, event::EventId event,
                         bool last);

}  // namespace step_manager
