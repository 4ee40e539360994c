/*
 * Checks how the event manager delivers events while its subscribers come and go. Subscribers are
 * called in the order they subscribed, and the tests use that order to destroy one in the middle
 * of an emit. They also end a subscriber before the manager and the manager before a subscriber.
 */
#include "engine/core/event_manager/event_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/events/event_rows.h"
#include "support/event_recorder.h"

namespace {

using zelto_test::EventRecorder;

// emit() takes this compact index, while the recorder stores the full event id, such as 20010 for
// the start.
constexpr auto kStart = event::compact_index(zelto::ZeltoEventEngineStart);
constexpr auto kStop = event::compact_index(zelto::ZeltoEventEngineStop);

TEST(EventManagerTest, SubscribersReceiveEveryEventInOrderOnce) {
    event::EventManager manager;
    std::vector<int> order;
    struct Tagged final : event::EventDelegateBase {
        Tagged(std::vector<int>& order, int tag) : order(order), tag(tag) {}
        void onEvent(const event::Event&) override { order.push_back(tag); }
        std::vector<int>& order;
        int tag;
    } first(order, 1), second(order, 2);
    manager.subscribe(&first);
    manager.subscribe(&second);
    manager.subscribe(&first);  // already listed: stays one entry

    manager.emit(kStart);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(EventManagerTest, DestroyedSubscriberLeavesTheList) {
    event::EventManager manager;
    EventRecorder kept(manager);
    {
        EventRecorder gone(manager);
        manager.emit(kStart);
        EXPECT_EQ(gone.ids, (std::vector<int>{20010}));
    }
    manager.emit(kStop);
    EXPECT_EQ(kept.ids, (std::vector<int>{20010, 20020}));
}

TEST(EventManagerTest, SubscriberDestroyedByAnEarlierOneIsSkipped) {
    event::EventManager manager;
    std::unique_ptr<EventRecorder> victim;
    // Subscribed before the victim, so its turn comes first and the emit still has a destroyed
    // entry ahead of it.
    struct Remover final : event::EventDelegateBase {
        explicit Remover(std::unique_ptr<EventRecorder>& v) : victim(v) {}
        void onEvent(const event::Event&) override { victim.reset(); }
        std::unique_ptr<EventRecorder>& victim;
    } remover(victim);
    manager.subscribe(&remover);
    victim = std::make_unique<EventRecorder>(manager);

    manager.emit(kStart);  // the remover frees the recorder before its turn
    EXPECT_EQ(victim, nullptr);
    // A second pass must not find the freed recorder; the remover's reset() on the empty pointer
    // does nothing.
    manager.emit(kStop);
}

TEST(EventManagerTest, SubscriberOutlivingTheManagerIsSafe) {
    auto manager = std::make_unique<event::EventManager>();
    // Declared after the manager pointer but destroyed at the end of the scope, when the manager
    // is already gone; reaching that end without a crash is the check.
    EventRecorder recorder(*manager);
    manager.reset();  // the recorder's destructor must not reach the freed list
}

}  // namespace
