// The per-thread loop stack: current loop, per-loop objects, thread-exit
// clean-up, and the abort of code that needs a loop on a thread without one.
#include "engine/runtime/event_loop/loop_stack.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/queued_task_pool.h"

namespace {

namespace el = utils::event_loop;

// Records its destruction under a name.
class NamedObject : public el::LoopObject {
public:
    // Keeps a pointer to `deaths`, so the vector must outlive the object, including one that is
    // deleted during thread exit.
    NamedObject(std::string name, std::vector<std::string>& deaths)
        : name(std::move(name)), deaths_(&deaths) {}
    ~NamedObject() override { deaths_->push_back(name); }

    std::string name;

private:
    std::vector<std::string>* deaths_;
};

// One key for the whole file: objects are looked up by key within a loop, so repeated calls to
// named_object() on the same loop find the same object.
const std::int32_t kNamedKey = el::draw_type_key();

// The factory runs when the current loop has no object under the key yet. On a later call the
// given name is unused and the existing object comes back, which the tests check by passing
// "ignored".
NamedObject* named_object(const std::string& name, std::vector<std::string>& deaths) {
    return el::per_loop_object<NamedObject>(
        kNamedKey, [&] { return std::make_unique<NamedObject>(name, deaths); });
}

// Uses a new thread so that nothing pushed on the test thread can influence the result.
TEST(LoopStackTest, AFreshThreadHasAnEmptyStackAndNoPerLoopObjects) {
    std::thread([] {
        EXPECT_EQ(el::find_event_loop(), nullptr);
        EXPECT_TRUE(el::loop_stack().empty());
        bool made = false;
        EXPECT_EQ(el::per_loop_object<NamedObject>(kNamedKey,
                                                   [&] {
                                                       // The factory returns null itself, so the null
                                                       // result above would not show whether it was called.
                                                       // The flag does: without a loop it must not be asked
                                                       // at all.
                                                       made = true;
                                                       return std::unique_ptr<NamedObject>();
                                                   }),
                  nullptr);
        EXPECT_FALSE(made);
        EXPECT_EQ(el::current_task_pool(), nullptr);
    }).join();
}

// Pushes two loops and pops them again, checking at each step which loop is current and which
// objects exist. `deaths` records the order of deletion, so it shows that a pop removes the
// objects of the top entry and leaves those below alone.
TEST(LoopStackTest, TopEntryIsCurrentAndPopDeletesItsObjects) {
    zelto::DefaultEventLoop lower;
    zelto::DefaultEventLoop upper;
    std::vector<std::string> deaths;
    el::LoopStack& stack = el::loop_stack();

    el::push_event_loop(stack, &lower.delegate());
    NamedObject* lowerObject = named_object("lower", deaths);
    auto lowerPool = el::current_task_pool();

    el::push_event_loop(stack, &upper.delegate());
    EXPECT_EQ(&el::current_event_loop(), &upper.delegate());
    NamedObject* upperObject = named_object("upper", deaths);
    EXPECT_NE(upperObject, lowerObject);
    EXPECT_EQ(named_object("ignored", deaths), upperObject);  // made once per loop
    auto upperPool = el::current_task_pool();
    EXPECT_EQ(el::current_task_pool(), upperPool);
    EXPECT_NE(upperPool, lowerPool);
    EXPECT_EQ(upperPool->delegate(), &upper.delegate());

    // Deletes the upper loop's object, so `upperObject` dangles from here on and is not used
    // again.
    el::pop_event_loop(stack);
    EXPECT_EQ(deaths, std::vector<std::string>{"upper"});
    EXPECT_EQ(&el::current_event_loop(), &lower.delegate());
    // Getting the old pointer back shows that the lower object survived both the push and the pop
    // above it; a newly made one would have been named "ignored".
    EXPECT_EQ(named_object("ignored", deaths), lowerObject);

    el::pop_event_loop(stack);
    // The third pop for two pushes. It must neither fail nor add another entry to `deaths`.
    el::pop_event_loop(stack);  // empty: nothing to undo
    EXPECT_EQ(deaths, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_EQ(el::find_event_loop(), nullptr);
}

// The thread ends without popping, so the deletions come from the clean-up of its stack. That
// happens before join() returns, which is why `deaths` can be read afterwards without a lock. The
// loops live in the test body and so outlast the thread.
TEST(LoopStackTest, ThreadExitDeletesTheObjectsOfEntriesStillPushedLastFirst) {
    zelto::DefaultEventLoop first;
    zelto::DefaultEventLoop second;
    std::vector<std::string> deaths;
    std::thread([&] {
        el::push_event_loop(el::loop_stack(), &first.delegate());
        named_object("first", deaths);
        el::push_event_loop(el::loop_stack(), &second.delegate());
        named_object("second", deaths);
    }).join();
    EXPECT_EQ(deaths, (std::vector<std::string>{"second", "first"}));
}

TEST(LoopStackTest, TypeKeysAreDistinctAndStartAfterOne) {
    // A set drops duplicates, so five entries after five draws mean five different keys, and the
    // first element is the smallest of them.
    std::set<std::int32_t> keys;
    for (int i = 0; i < 5; ++i) {
        keys.insert(el::draw_type_key());
    }
    EXPECT_EQ(keys.size(), 5u);
    EXPECT_GE(*keys.begin(), 2);
    EXPECT_GE(kNamedKey, 2);
}

TEST(LoopStackDeathTest, CurrentEventLoopAbortsWithoutAUsableLoop) {
    // This style starts the test binary afresh for each death check and runs this test up to the
    // checked statement, so the push below is repeated in the child for the second check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(el::current_event_loop(), "No event loop in the current thread");
    // A top entry without a delegate is no loop either; the silent form says null.
    el::push_event_loop(el::loop_stack(), nullptr);
    EXPECT_EQ(el::find_event_loop(), nullptr);
    EXPECT_DEATH(el::current_event_loop(), "No event loop in the current thread");
    // Leaves the test thread's stack as it was for tests that run later on the same thread.
    el::pop_event_loop(el::loop_stack());
}

}  // namespace
