/*
 * Holds the fixed-or-computed choice behind catalogue decisions: a condition switches on its mode,
 * a status on its variant's active alternative, and only the computed forms call out.
 */
#include "engine/runtime/events/event_condition.h"

#include <utility>

namespace event {

bool always_true() {
    return true;
}

EventCondition::EventCondition(bool value) : mode_(value ? Mode::Always : Mode::Never) {}

// A null pointer leaves fn_ empty, so evaluation throws rather than crashes.
EventCondition::EventCondition(bool (*fn)()) : mode_(Mode::Computed), fn_(fn) {}

bool EventCondition::evaluate() const {
    switch (mode_) {
        case Mode::Always:
            return true;
        case Mode::Never:
            return false;
        case Mode::Computed:
            break;
    }
    return fn_();
}

EventStatus::EventStatus(zelto::TestStatusType value) : value_(value) {}

EventStatus::EventStatus(std::function<zelto::TestStatusType()> fn) : value_(std::move(fn)) {}

zelto::TestStatusType EventStatus::evaluate() const {
    if (const auto* fixed = std::get_if<zelto::TestStatusType>(&value_)) {
        return *fixed;
    }
    // Index 1 is the callable, the one alternative left; an empty one throws
    // std::bad_function_call.
    return std::get<1>(value_)();
}

}  // namespace event
