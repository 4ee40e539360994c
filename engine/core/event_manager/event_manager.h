// event::EventManager: hands every emitted event to its subscribers in
// subscription order, and event::EventDelegateBase, the subscriber base.
//
// Components emit by compact index; the catalogue row is evaluated once per
// emission and every subscriber sees that one event::Event. Everything here
// runs on the engine's loop thread; work on other threads posts its emission
// to the loop first.
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "engine/runtime/events/event_properties.h"

namespace event {

class EventManager;

class EventDelegateBase {
public:
    EventDelegateBase() = default;
    EventDelegateBase(const EventDelegateBase&) = delete;
    EventDelegateBase& operator=(const EventDelegateBase&) = delete;
    // Leaves the manager it was subscribed to.
    virtual ~EventDelegateBase();

    virtual void onEvent(const Event& event) = 0;

private:
    friend class EventManager;
    std::function<void()> detach_;  // set while subscribed
};

class EventManager {
public:
    EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;
    // Subscribers still listed are forgotten (their detach becomes a no-op).
    ~EventManager();

    // Appends a subscriber once; subscribing it again changes nothing.
    void subscribe(EventDelegateBase* subscriber);
    // Builds the event of the row at `id` and calls every subscriber, first to last.
    void emit(EventId id);

private:
    std::list<EventDelegateBase*> subscribers_;
};

}  // namespace event
