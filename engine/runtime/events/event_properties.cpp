#include "engine/runtime/events/event_properties.h"

#include "engine/runtime/events/event_definitions.h"

namespace event {
namespace {

std::uint8_t bit_if(bool value, EventProperties::Flag flag) {
    return value ? flag : 0;
}

}  // namespace

// One statement per condition: the operands of | would be evaluated in no set
// order, and computed conditions run in field order.
EventProperties::EventProperties(const EventDefinition& row) : definition(&row) {
    flags |= bit_if(row.is_public.evaluate(), IsPublic);
    flags |= bit_if(row.notify_host.evaluate(), NotifyHost);
    flags |= bit_if(row.interrupt_test.evaluate(), InterruptTest);
    flags |= bit_if(row.interrupt_all.evaluate(), InterruptAll);
    global_status = row.global_status.evaluate();
    part_status = row.part_status.evaluate();
}

Event::Event(EventId id) : id(id), properties(event_record(id)) {}

}  // namespace event
