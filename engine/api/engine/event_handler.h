// zelto::pimpl::EventHandler: the engine's own subscriber to its event
// manager. For each event:
//   - the running test series reacts (test::TestManager::apply_event: stop
//     the series, interrupt the run), delegate or not, so that stopTests
//     works for a host that has dropped its delegate;
//   - with a delegate installed: "new event {}" is logged, a notifying event
//     reaches Delegate::onEvent with its public code, and a critical error
//     (public code 20100) leaves its own id as the engine's error code.
// Without a delegate nothing else happens: no log line, no error code.
#pragma once

#include "engine/core/event_manager/event_manager.h"

namespace zelto::pimpl {

class Engine;

class EventHandler final : public event::EventDelegateBase {
public:
    // Subscribes itself to the engine's event manager.
    explicit EventHandler(Engine& engine);

    void onEvent(const event::Event& event) override;

private:
    Engine& engine_;
};

}  // namespace zelto::pimpl
