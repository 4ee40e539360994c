/*
 * Turns the constexpr event_rows into the runtime catalogue: each row's profile is translated into
 * conditions, a public code and statuses, and the result is kept in one function-local static.
 * Lookups by compact index read that table.
 */
#include "engine/runtime/events/event_definitions.h"

#include <array>
#include <string>
#include <utility>

#include "engine/runtime/events/event_rows.h"

namespace event {
namespace {

// Translates by case because the enumerators' numbers differ from Mode's: Never is 0 here but 1
// there.
EventCondition make_condition(ConditionValue value) {
    switch (value) {
        case ConditionValue::Always:
            return EventCondition(true);
        case ConditionValue::Never:
            return EventCondition(false);
        case ConditionValue::Computed:
            break;
    }
    return EventCondition(&always_true);
}

zelto::EventType make_public_code(const EventRow& row) {
    switch (row.profile.code_rule) {
        case PublicCodeRule::OwnId:
            return row.id;
        case PublicCodeRule::Fixed:
            return row.profile.code;
        case PublicCodeRule::TenTimesOwnId:
            break;
    }
    // The enum promotes to int before multiplying, so an id of 1234 would give 12340.
    return static_cast<zelto::EventType>(row.id * 10);
}

EventDefinition make_definition(const EventRow& row) {
    const EventProfile& p = row.profile;
    return EventDefinition(static_cast<std::uint16_t>(row.id), std::string(row.name),
                           make_condition(p.is_public), make_condition(p.notify_host),
                           make_public_code(row), make_condition(p.interrupt_test),
                           make_condition(p.interrupt_all), std::string(p.reason),
                           EventStatus(p.global_status), EventStatus(p.part_status));
}

// Rows are neither copyable nor movable: each element is built in place. Should
// an allocation fail, the rows built so far are destroyed in reverse order and
// the exception leaves static initialisation.
template <std::size_t... I>
std::array<EventDefinition, event_count> build_table(std::index_sequence<I...>) {
    return {make_definition(event_rows[I])...};
}

}  // namespace

std::span<const EventDefinition> event_definitions() {
    // The first call builds the table; initialisation of a local static is thread-safe.
    static const std::array<EventDefinition, event_count> table =
        build_table(std::make_index_sequence<event_count>{});
    return table;
}

const EventDefinition& event_record(EventId id) {
    // There is no bounds check: -1 would become a huge index.
    return event_definitions()[static_cast<std::size_t>(id)];
}

}  // namespace event
