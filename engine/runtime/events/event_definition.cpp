/*
 * Builds one catalogue row by taking its parts by value and moving them into place.
 */
#include "engine/runtime/events/event_definition.h"

#include <utility>

namespace event {

// In each initialiser the outer name is the member and the inner one the parameter. Nothing may
// read the moved parameters afterwards.
EventDefinition::EventDefinition(std::uint16_t id, std::string name, EventCondition is_public,
                                 EventCondition notify_host, zelto::EventType public_code,
                                 EventCondition interrupt_test, EventCondition interrupt_all,
                                 std::string reason, EventStatus global_status,
                                 EventStatus part_status)
    : id(id),
      name(std::move(name)),
      is_public(std::move(is_public)),
      notify_host(std::move(notify_host)),
      public_code(public_code),
      interrupt_test(std::move(interrupt_test)),
      interrupt_all(std::move(interrupt_all)),
      reason(std::move(reason)),
      global_status(std::move(global_status)),
      part_status(std::move(part_status)) {}

}  // namespace event
