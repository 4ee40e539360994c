// event::event_index: the compact index of the event a five-digit id names,
// for ids that arrive as plain numbers (the streaming test's page events).
#pragma once

#include <cstdint>

#include "engine/runtime/events/event_definition.h"

namespace event {

// The public row with `id`, or 0 (ZeltoEventNone) for an id that no public
// row has. Reads the catalogue's id map, which never changes after load.
EventId event_index(std::int32_t id);

}  // namespace event
