/*
 * Maps public ids to compact indexes through a hash map built once from the catalogue, and answers
 * index and name queries from it.
 */
#include "engine/runtime/events/event_lookup.h"

#include <cstddef>

#include "engine/runtime/events/event_definitions.h"

namespace event {
namespace {

std::unordered_map<zelto::EventType, EventId> build_index() {
    const auto rows = event_definitions();
    std::unordered_map<zelto::EventType, EventId> index;
    index.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Looks at the mode without evaluating, so a Computed condition would leave its row out.
        if (rows[i].is_public.mode() == EventCondition::Mode::Always) {
            // emplace keeps the first row if two share an id.
            index.emplace(static_cast<zelto::EventType>(rows[i].id), static_cast<EventId>(i));
        }
    }
    return index;
}

}  // namespace

const std::unordered_map<zelto::EventType, EventId>& event_index_by_type() {
    static const std::unordered_map<zelto::EventType, EventId> index = build_index();
    return index;
}

EventId index_of(zelto::EventType id) {
    const auto& index = event_index_by_type();
    const auto found = index.find(id);
    return found == index.end() ? 0 : found->second;
}

const std::string& eventNameOf(zelto::EventType id, const std::string& fallback) {
    const auto& index = event_index_by_type();
    const auto found = index.find(id);
    // Returns a reference into the row table or to the caller's own string, without copying
    // either.
    return found == index.end() ? fallback : event_record(found->second).name;
}

const std::string& event_name(zelto::EventType id) {
    static const std::string invalid_event = "invalid event";
    return eventNameOf(id, invalid_event);
}

}  // namespace event
