// Looking catalogue rows up by public id (zelto::EventType). Only public rows
// can be found; any other id resolves to ZeltoEventNone (compact index 0) or to
// the caller's fallback name. Lookups never fail, log nothing and need no lock.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/api/event_type.h"
#include "engine/runtime/events/event_definition.h"

namespace event {

// Public id -> compact index, one entry per row whose is_public is fixed true.
const std::unordered_map<zelto::EventType, EventId>& event_index_by_type();

// Compact index of the public row with `id`, or 0 (ZeltoEventNone).
EventId index_of(zelto::EventType id);

// Name of the public row with `id`, else `fallback` itself (so the result lives
// as long as the row table or the caller's string).
const std::string& eventNameOf(zelto::EventType id, const std::string& fallback);
const std::string& eventNameOf(zelto::EventType id, std::string&& fallback) = delete;

// Name of the public row with `id`, else "invalid event". The reference stays
// valid for the library's lifetime.
const std::string& event_name(zelto::EventType id);

}  // namespace event
