#include "engine/core/event_manager/event_manager.h"

#include <algorithm>

namespace event {

EventDelegateBase::~EventDelegateBase() {
    if (detach_)
        detach_();
}

EventManager::EventManager() = default;

EventManager::~EventManager() {
    for (auto* subscriber : subscribers_)
        subscriber->detach_ = nullptr;
}

void EventManager::subscribe(EventDelegateBase* subscriber) {
    if (std::ranges::find(subscribers_, subscriber) != subscribers_.end())
        return;
    auto entry = subscribers_.insert(subscribers_.end(), subscriber);
    subscriber->detach_ = [this, entry] { subscribers_.erase(entry); };
}

void EventManager::emit(EventId id) {
    const Event event(id);
    // A subscriber may leave while the event is handed out: walk a snapshot
    // and skip entries that are gone by then.
    const std::vector<EventDelegateBase*> snapshot(subscribers_.begin(), subscribers_.end());
    for (auto* subscriber : snapshot) {
        if (std::ranges::find(subscribers_, subscriber) == subscribers_.end())
            continue;
        subscriber->onEvent(event);
    }
}

}  // namespace event
