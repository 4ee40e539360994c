// Start and interrupt reports of the steps.
#include "engine/steps/framework/step_reports.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace step_manager {

void announce_start(event::EventManager& events, core::EngineData& data, event::EventId start) {
    const event::EventDefinition& definition = event::event_record(start);
    logging::loggers::step()->info("current step {}", definition.name);
    // A step runs only inside a series, whose live test exists; without one
    // there is nothing to record.
    if (data.test) {
        data.test->step = definition.public_code;
    }
    events.emit(start);
}

void announce_interrupt(event::EventManager& events, core::EngineData& data, event::EventId start) {
    const event::EventDefinition& definition = event::event_record(start);
    if (data.test) {
        data.test->interruptStep = definition.public_code;
    }
    logging::loggers::step()->info("step {} interrupted", definition.name);
    events.emit(event::compact_index(zelto::ZeltoEventTestInterrupt));
}

}  // namespace step_manager
