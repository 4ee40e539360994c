/*
 * Tests the Task coroutine type: eager start, results and exceptions for several waiters, and
 * ownership of the frame. A Gate replaces the event loop, so a test decides when a suspended body
 * goes on and can check the state just before and after. FrameProbe counts frame destructions, and
 * record() turns what a waiter received into text whose order can be compared. The frame is shared
 * by the handle and the running coroutine, and the lifetime tests let go of them in different
 * orders and from different threads.
 */
#include "engine/runtime/async/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using utils::async::Task;

// A hand-driven suspension point: coroutines park here until the test resumes
// them, as a loop would.
class Gate {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { parked_.push_back(handle); }
    void await_resume() const noexcept {}

    void open() {
        // Takes the list away before resuming anyone: a resumed coroutine may park here again, and
        // a push_back into the vector being iterated would invalidate the loop.
        auto parked = std::move(parked_);
        // A moved-from vector has an unspecified content, so it is cleared explicitly.
        parked_.clear();
        for (auto handle : parked) {
            handle.resume();
        }
    }
    bool empty() const { return parked_.empty(); }

private:
    std::vector<std::coroutine_handle<>> parked_;
};

// Counts its destructions: a frame holding one is freed when the count moves.
struct FrameProbe {
    explicit FrameProbe(int& destroyed) : destroyed(&destroyed) {}
    // Passing the probe into a coroutine moves it into the frame. The source is left with a null
    // pointer, so only the copy in the frame counts when it is destroyed.
    FrameProbe(FrameProbe&& other) noexcept : destroyed(std::exchange(other.destroyed, nullptr)) {}
    ~FrameProbe() {
        if (destroyed) {
            ++*destroyed;
        }
    }
    int* destroyed;
};

Task<int> immediate(int value) {
    co_return value;
}

Task<int> gated(Gate& gate, int value) {
    co_await gate;
    co_return value;
}

Task<std::string> gated_text(Gate& gate, std::string text) {
    co_await gate;
    co_return text;
}

Task<int> gated_throw(Gate& gate) {
    co_await gate;
    throw std::runtime_error("body failed");
}

Task<int> immediate_throw() {
    throw std::runtime_error("failed at once");
    // Never reached, but its presence makes the function a coroutine. Without it the exception
    // would leave the call itself instead of being stored in the task.
    co_return 0;
}

Task<void> gated_void(Gate& gate, [[maybe_unused]] FrameProbe probe) {
    co_await gate;
}

// Logs "name=value" for a result and "name!what" for an exception. The task is held by reference
// and must outlive the waiter, while name is copied into the frame.
template <typename T>
Task<void> record(Task<T>& task, std::vector<std::string>& log, std::string name) {
    try {
        auto value = co_await task;
        if constexpr (std::is_same_v<decltype(value), std::string>) {
            log.push_back(name + "=" + value);
        } else {
            log.push_back(name + "=" + std::to_string(value));
        }
    } catch (const std::exception& e) {
        log.push_back(name + "!" + e.what());
    }
}

TEST(TaskTest, SynchronousBodyIsDoneWhenTheCallReturns) {
    Task<int> task = immediate(7);
    EXPECT_TRUE(task.done());

    std::vector<std::string> log;
    Task<void> waiter = record(task, log, "a");
    // The waiter did not suspend: it finished inside its own call.
    EXPECT_TRUE(waiter.done());
    EXPECT_EQ(log, std::vector<std::string>{"a=7"});
}

TEST(TaskTest, AsynchronousBodyResumesItsWaitersInOrder) {
    Gate gate;
    Task<int> task = gated(gate, 42);
    EXPECT_FALSE(task.done());

    std::vector<std::string> log;
    Task<void> first = record(task, log, "first");
    Task<void> second = record(task, log, "second");
    Task<void> third = record(task, log, "third");
    EXPECT_TRUE(log.empty());

    // This single call finishes the body and resumes all three waiters in the order in which they
    // started to wait.
    gate.open();
    EXPECT_TRUE(task.done());
    EXPECT_TRUE(first.done() && second.done() && third.done());
    EXPECT_EQ(log, (std::vector<std::string>{"first=42", "second=42", "third=42"}));
}

TEST(TaskTest, MovableResultReachesEveryWaiterOfTheFinalStep) {
    Gate gate;
    Task<std::string> task = gated_text(gate, "payload");
    std::vector<std::string> log;
    Task<void> first = record(task, log, "first");
    Task<void> second = record(task, log, "second");

    gate.open();
    // If the first waiter were given the string by move, the second would find it emptied; both
    // must see the full payload.
    EXPECT_EQ(log, (std::vector<std::string>{"first=payload", "second=payload"}));
}

TEST(TaskTest, ExceptionReachesEveryWaiterAsARethrow) {
    struct Case {
        const char* name;
        bool suspends;
    };
    for (const Case& c : {Case{"asynchronous", true}, Case{"synchronous", false}}) {
        SCOPED_TRACE(c.name);
        Gate gate;
        Task<int> task = c.suspends ? gated_throw(gate) : immediate_throw();
        std::vector<std::string> log;
        Task<void> first = record(task, log, "first");
        Task<void> second = record(task, log, "second");
        // In the synchronous case nothing is parked and this does nothing: the exception was
        // stored before the waiters started, and they rethrew it in their own calls.
        gate.open();

        const std::string what = c.suspends ? "body failed" : "failed at once";
        EXPECT_EQ(log, (std::vector<std::string>{"first!" + what, "second!" + what}));
    }
}

TEST(TaskTest, AwaitingATaskWithoutResultThrowsBadVariantAccess) {
    Gate gate;
    Task<int> task = gated(gate, 1);
    // Read the slot directly, as a waiter resumed too early would.
    Task<int>::Awaiter awaiter = task.operator co_await();
    EXPECT_THROW(awaiter.await_resume(), std::bad_variant_access);
    gate.open();
    // The same awaiter now succeeds, so it reads the task's slot at the time of the call and not
    // when it was created.
    EXPECT_EQ(awaiter.await_resume(), 1);
}

// Frame lifetime: whichever of the handle and the coroutine lets go last frees
// the frame, exactly once (ASan reports a second free or a leak).
TEST(TaskTest, FrameIsFreedOnceByTheLastOwner) {
    struct Case {
        const char* name;
        bool release_before_end;
    };
    for (const Case& c : {Case{"handle released while suspended", true},
                          Case{"handle released after the end", false}}) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        Gate gate;
        std::vector<std::string> log;
        auto task = std::make_unique<Task<void>>(gated_void(gate, FrameProbe(destroyed)));
        if (c.release_before_end) {
            task.reset();
            EXPECT_EQ(destroyed, 0) << "a detached coroutine keeps running";
            // With the handle gone the coroutine is the last owner, so the frame is freed as the
            // body ends inside this call.
            gate.open();
            EXPECT_EQ(destroyed, 1);
        } else {
            gate.open();
            EXPECT_EQ(destroyed, 0) << "a done frame stays until the handle lets go";
            task.reset();
            EXPECT_EQ(destroyed, 1);
        }
    }
}

TEST(TaskTest, HandleDroppedOnAnotherThreadWhileTheCoroutineFinishes) {
    for (int round = 0; round < 200; ++round) {
        int destroyed = 0;
        Gate gate;
        auto task = std::make_unique<Task<void>>(gated_void(gate, FrameProbe(destroyed)));
        std::atomic<bool> go{false};
        std::thread dropper([&] {
            while (!go.load()) {
            }
            // Runs at the same time as gate.open() on the main thread, so over the rounds the
            // handle may let go before, during or after the final step.
            task.reset();
        });
        go = true;
        gate.open();
        dropper.join();
        // Either thread may have freed the frame. The join orders that write to the plain int
        // before this read.
        ASSERT_EQ(destroyed, 1);
    }
}

TEST(TaskTest, DetachedTaskStillResumesItsWaiters) {
    Gate gate;
    std::vector<std::string> log;
    auto task = std::make_unique<Task<int>>(gated(gate, 5));
    Task<void> waiter = record(*task, log, "w");
    // Empties the handle but leaves the Task object in place, because the waiter was started with
    // a reference to it.
    task->release();
    EXPECT_FALSE(task->valid());
    gate.open();
    EXPECT_EQ(log, std::vector<std::string>{"w=5"});
}

// Takes the owning pointer by reference so that the waiter itself can destroy the task it has just
// been resumed by.
Task<void> await_then_release(std::unique_ptr<Task<void>>& task, bool& resumed) {
    co_await *task;
    // Dropping the handle during the final step must not free the frame under
    // the finishing coroutine.
    task.reset();
    resumed = true;
}

TEST(TaskTest, WaiterReleasingTheTaskDuringTheFinalStep) {
    int destroyed = 0;
    Gate gate;
    auto task = std::make_unique<Task<void>>(gated_void(gate, FrameProbe(destroyed)));
    bool resumed = false;
    Task<void> waiter = await_then_release(task, resumed);

    gate.open();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(task, nullptr);
    // The reset inside the waiter gave up the handle's share, and the finishing coroutine freed
    // the frame once it was through, before open() returned.
    EXPECT_EQ(destroyed, 1);
}

TEST(TaskTest, MoveAssignmentReleasesTheOverwrittenFrame) {
    int destroyed = 0;
    Gate gate;
    Task<void> task = gated_void(gate, FrameProbe(destroyed));
    gate.open();
    EXPECT_TRUE(task.done());

    Gate other_gate;
    int other_destroyed = 0;
    task = gated_void(other_gate, FrameProbe(other_destroyed));
    // The overwritten frame was already done and only the handle kept it alive, so the assignment
    // must free it.
    EXPECT_EQ(destroyed, 1);
    Task<void> moved = std::move(task);
    EXPECT_FALSE(task.valid());
    other_gate.open();
    // The body has ended, but ownership went to moved, which still holds the finished frame.
    EXPECT_EQ(other_destroyed, 0);
    moved = Task<void>();
    EXPECT_EQ(other_destroyed, 1);
}

// Opening the gate ends the innermost task with 3, which resumes the middle one (3 * 2 = 6), which
// resumes the outer one (6 + 1 = 7), all nested in one open() call.
TEST(TaskTest, ChainOfTasksCompletesInOneGo) {
    Gate gate;
    auto inner = [&gate]() -> Task<int> {
        Task<int> innermost = gated(gate, 3);
        const int value = co_await innermost;
        co_return value * 2;
    };
    auto outer = [&inner]() -> Task<int> {
        Task<int> middle = inner();
        const int value = co_await middle;
        co_return value + 1;
    };
    Task<int> task = outer();
    EXPECT_FALSE(task.done());
    gate.open();
    ASSERT_TRUE(task.done());
    std::vector<std::string> log;
    Task<void> waiter = record(task, log, "v");
    EXPECT_EQ(log, std::vector<std::string>{"v=7"});
}

}  // namespace
