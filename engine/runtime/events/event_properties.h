// event::EventProperties, the evaluated form of a catalogue row, and
// event::Event, what the event manager hands to its subscribers: the compact
// index with the row evaluated once. Both are short-lived values of one
// emission; subscribers act on them and never re-evaluate the row.
#pragma once

#include <cstdint>

#include "engine/api/test_status_type.h"
#include "engine/runtime/events/event_definition.h"

namespace event {

struct EventProperties {
    enum Flag : std::uint8_t {
        IsPublic = 1 << 0,
        NotifyHost = 1 << 1,
        InterruptTest = 1 << 2,
        InterruptAll = 1 << 3,
    };

    // Evaluates the row's conditions (in field order) and then its statuses,
    // calling each computed condition and status callable exactly once.
    explicit EventProperties(const EventDefinition& row);

    bool is_public() const { return (flags & IsPublic) != 0; }
    bool notify_host() const { return (flags & NotifyHost) != 0; }
    bool interrupt_test() const { return (flags & InterruptTest) != 0; }
    bool interrupt_all() const { return (flags & InterruptAll) != 0; }

    std::uint8_t flags = 0;  // Flag bits; bits 4 to 7 stay clear
    zelto::TestStatusType global_status = zelto::TestStatusNone;
    zelto::TestStatusType part_status = zelto::TestStatusNone;
    const EventDefinition* definition = nullptr;  // id, name and public_code of the row
};

struct Event {
    // The index must be one of the catalogue's.
    explicit Event(EventId id);

    EventId id;
    EventProperties properties;
};

}  // namespace event
