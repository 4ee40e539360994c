// zelto_test::EventRecorder: a subscriber that keeps the five-digit ids of the
// events it receives, for tests that check what a component emitted.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/event_manager/event_manager.h"

namespace zelto_test {

class EventRecorder final : public event::EventDelegateBase {
public:
    explicit EventRecorder(event::EventManager& manager) { manager.subscribe(this); }

    void onEvent(const event::Event& event) override {
        ids.push_back(static_cast<int>(event.properties.definition->id));
    }

    bool contains(int id) const { return std::ranges::find(ids, id) != ids.end(); }
    long count(int id) const { return std::ranges::count(ids, id); }

    std::vector<int> ids;  // five-digit ids in emission order
};

}  // namespace zelto_test
