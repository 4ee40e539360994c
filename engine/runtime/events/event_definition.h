// event::EventDefinition: one row of the engine's event catalogue, and
// event::EventId, the compact index that names a row inside the engine.
//
// Rows live in the catalogue for the library's lifetime; components keep a
// compact index or a pointer to a row, never a copy.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/event_type.h"
#include "engine/runtime/events/event_condition.h"

namespace event {

// Position of a row in the catalogue; 0 is ZeltoEventNone. Never leaves the engine.
using EventId = std::int32_t;

struct EventDefinition {
    EventDefinition(std::uint16_t id, std::string name, EventCondition is_public,
                    EventCondition notify_host, zelto::EventType public_code,
                    EventCondition interrupt_test, EventCondition interrupt_all, std::string reason,
                    EventStatus global_status, EventStatus part_status);
    EventDefinition(const EventDefinition&) = delete;
    EventDefinition& operator=(const EventDefinition&) = delete;

    std::uint16_t id;  // the event's zelto::EventType value
    std::string name;  // "ZeltoEvent" and the event's words
    // Only public rows can be found by id.
    EventCondition is_public;
    // The host's Delegate::onEvent receives public_code.
    EventCondition notify_host;
    // What the host receives and an interrupted test records: the row's own id,
    // the head of its family, or ZeltoEventNone for rows that never reach the host.
    zelto::EventType public_code;
    // Interrupt the running test; interrupt_all also stops the series.
    EventCondition interrupt_test;
    EventCondition interrupt_all;
    std::string reason;  // snake_case cause, often empty
    // Statuses an interrupted test takes: the run's, and the running part's.
    EventStatus global_status;
    EventStatus part_status;
};

}  // namespace event
