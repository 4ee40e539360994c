#include "engine/runtime/events/event_index.h"

#include "engine/api/event_type.h"
#include "engine/runtime/events/event_lookup.h"

namespace event {

EventId event_index(std::int32_t id) {
    // Ids of rows that do not exist simply miss in the map.
    return index_of(static_cast<zelto::EventType>(id));
}

}  // namespace event
