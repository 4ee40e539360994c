// event::EventCondition and event::EventStatus: the decisions a catalogue row
// carries. Each is either fixed or computed by a callable when the row is
// evaluated; only event::EventProperties evaluates them.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "engine/api/test_status_type.h"

namespace event {

struct EventProperties;

// The callable of every computed condition of the catalogue.
bool always_true();

class EventCondition {
public:
    enum class Mode : std::uint8_t { Always = 0, Never = 1, Computed = 2 };

    // Fixed: true gives Always, false gives Never.
    explicit EventCondition(bool value);
    // Computed: `fn` decides at each evaluation. Evaluating a condition built
    // from a null function throws std::bad_function_call.
    explicit EventCondition(bool (*fn)());

    Mode mode() const { return mode_; }

private:
    friend struct EventProperties;
    bool evaluate() const;

    Mode mode_;
    std::function<bool()> fn_;  // empty unless Computed
};

class EventStatus {
public:
    explicit EventStatus(zelto::TestStatusType value);
    explicit EventStatus(std::function<zelto::TestStatusType()> fn);

    // 0 for a fixed value, 1 for a callable.
    std::uint8_t selector() const { return static_cast<std::uint8_t>(value_.index()); }

private:
    friend struct EventProperties;
    zelto::TestStatusType evaluate() const;

    std::variant<zelto::TestStatusType, std::function<zelto::TestStatusType()>> value_;
};

}  // namespace event
