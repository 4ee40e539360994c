// What a step tells the engine when it starts, freezes or is interrupted: the
// log line, the live test's fields and the events. Shared by every step class.
#pragma once

#include "engine/runtime/events/event_definition.h"

namespace core {
struct EngineData;
}
namespace event {
class EventManager;
}

namespace step_manager {

// Logs "current step <name>", sets the live test's step to the event's public
// code and emits the event.
void announce_start(event::EventManager& events, core::EngineData& data, event::EventId start);

// Sets the live test's interrupt step to the start event's public code, logs
// "step <name> interrupted" and emits the test-interrupt event.
void announce_interrupt(event::EventManager& events, core::EngineData& data, event::EventId start);

}  // namespace step_manager
