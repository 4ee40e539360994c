// event::event_definitions: the engine's event catalogue, one immutable
// event::EventDefinition per event, indexed by compact index (event::EventId).
// Built while the library loads and never changed afterwards, so any thread
// may read it without a lock.
#pragma once

#include <span>

#include "engine/runtime/events/event_definition.h"

namespace event {

std::span<const EventDefinition> event_definitions();

// The row at compact index `id`; the index must be one of the catalogue's.
const EventDefinition& event_record(EventId id);

}  // namespace event
