/*
 * Checks AsyncLatch, which hands a result to a coroutine awaiting it, when it is resumed from the
 * loop's owner thread or from another one. Most tests start a coroutine that runs at once up to
 * its co_await, resume the latch and look at what arrived. A resume on the owner thread reaches
 * the waiter inside the call. One from another thread takes effect only when the loop runs, so
 * those tests join the thread first and then drive the loop. The remaining cases deliver a result
 * before the wait, after a cancel, in a race, or just before the latch is destroyed.
 */
#include "engine/runtime/async/async_latch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/async/task.h"
#include "support/test_loop.h"

namespace {

using utils::async::Task;
using utils::event_loop::AsyncContext;
using utils::event_loop::AsyncLatch;
using utils::event_loop::ResumeReason;

// The outer optional is empty until the waiter has been resumed. The inner expected then tells a
// delivered string from a ResumeReason that ended the wait without one.
struct Resumption {
    std::optional<std::expected<std::string, ResumeReason>> result;
    pid_t thread = 0;
};

// Both parameters are references kept in the coroutine frame, so the latch and the Resumption must
// outlive the wait. The tests declare them before the task for that reason.
Task<void> wait_text(AsyncLatch<std::string>& latch, Resumption& out) {
    out.result = co_await latch;
    out.thread = ::gettid();
}

class AsyncLatchTest : public testing::Test {
protected:
    zelto_test::TestLoop loop;
};

TEST_F(AsyncLatchTest, ResumeOnTheOwnerThreadResumesTheWaiterInsideTheCall) {
    AsyncLatch<std::string> latch(loop.delegate(), nullptr);
    Resumption seen;
    Task<void> task = wait_text(latch, seen);
    latch.resume(std::string("here"));
    ASSERT_TRUE(seen.result);
    EXPECT_EQ(*seen.result, "here");
    EXPECT_EQ(seen.thread, loop.owner_thread());
}

TEST_F(AsyncLatchTest, ResumeFromAnotherThreadResumesOnTheOwnersLoopThread) {
    AsyncLatch<std::string> latch(loop.delegate(), nullptr);
    Resumption seen;
    Task<void> task = wait_text(latch, seen);
    pid_t resumer = 0;
    std::thread([&] {
        resumer = ::gettid();
        latch.resume(std::string("from afar"));
    }).join();

    // The join proves resume() has returned, yet the loop has not run since, so the result must
    // still be unset here. This also keeps the unsynchronised fields of seen on one thread.
    EXPECT_FALSE(seen.result) << "the waiter runs only when the owner loop gets to it";
    ASSERT_TRUE(loop.run_until([&] { return seen.result.has_value(); }));
    EXPECT_EQ(*seen.result, "from afar");
    EXPECT_EQ(seen.thread, loop.owner_thread());
    EXPECT_NE(seen.thread, resumer);
}

TEST_F(AsyncLatchTest, FirstResumeWins) {
    struct Case {
        const char* name;
        bool second_from_other_thread;
    };
    for (const Case& c : {Case{"same thread", false}, Case{"other thread", true}}) {
        SCOPED_TRACE(c.name);
        AsyncLatch<std::string> latch(loop.delegate(), nullptr);
        Resumption seen;
        Task<void> task = wait_text(latch, seen);
        latch.resume(std::string("first"));
        // The first resume came from the owner thread, so the waiter has already run and the latch
        // is disarmed before the second value is offered.
        EXPECT_FALSE(latch.armed());
        if (c.second_from_other_thread) {
            std::thread([&] { latch.resume(std::string("second")); }).join();
        } else {
            latch.resume(std::string("second"));
        }
        // A bare reason competes like a value does: it too must be dropped once the first result
        // is in.
        latch.resume(ResumeReason::Error);
        // Gives a hand-off posted by the other thread time to run, so a second delivery would show
        // up in the checks below.
        loop.run_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(seen.result);
        EXPECT_EQ(*seen.result, "first");
        EXPECT_FALSE(latch.has_result()) << "nothing was stored after the first result";
    }
}

TEST_F(AsyncLatchTest, RacingResumesDeliverExactlyOneResult) {
    for (int round = 0; round < 20; ++round) {
        AsyncLatch<int> latch(loop.delegate(), nullptr);
        std::vector<int> results;
        // The lambda is a coroutine whose captures live in the closure object, not in the frame.
        // It must stay a named variable that outlives the task; a temporary closure would leave
        // the resumed body with dangling captures.
        auto wait = [&]() -> Task<void> {
            auto r = co_await latch;
            // value() throws if the wait ended with a reason, so only a real number from 1 to 4
            // can enter results.
            results.push_back(r.value());
        };
        Task<void> task = wait();
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 1; i <= 4; ++i) {
            threads.emplace_back([&, i] {
                // Spinning on the flag holds the threads back until all four exist, which makes
                // their resume() calls overlap as closely as possible.
                while (!go.load()) {
                }
                latch.resume(i);
            });
        }
        go = true;
        for (auto& t : threads) {
            t.join();
        }
        ASSERT_TRUE(loop.run_until([&] { return task.done(); }));
        // task.done() is already true after the first delivery. The extra turn of the loop lets a
        // losing hand-off surface before the size is checked.
        loop.run_for(std::chrono::milliseconds(2));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_GE(results[0], 1);
        EXPECT_LE(results[0], 4);
    }
}

TEST_F(AsyncLatchTest, ResultDeliveredBeforeTheAwaitIsTakenWithoutSuspending) {
    AsyncLatch<void> latch(loop.delegate(), nullptr);
    std::thread([&] { latch.resume(ResumeReason::Ok); }).join();
    // The result becomes visible only after the loop has processed the hand-off, so this wait has
    // to come before the co_await that should find it ready.
    ASSERT_TRUE(loop.run_until([&] { return latch.has_result(); }));

    std::optional<ResumeReason> seen;
    auto wait = [&]() -> Task<void> { seen = co_await latch; };
    Task<void> task = wait();
    EXPECT_TRUE(task.done());
    EXPECT_EQ(seen, ResumeReason::Ok);
}

TEST_F(AsyncLatchTest, CancelledLatchStaysArmedAndKeepsALaterResult) {
    AsyncContext parent;
    AsyncLatch<std::string> latch(loop.delegate(), &parent);
    Resumption seen;
    Task<void> task = wait_text(latch, seen);
    parent.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(seen.result);
    EXPECT_EQ(*seen.result, std::unexpected(ResumeReason::Interrupted));
    // The cancel ended the wait but did not use up the latch, which is why it can still accept the
    // result sent next.
    EXPECT_TRUE(latch.armed());

    std::thread([&] { latch.resume(std::string("late")); }).join();
    ASSERT_TRUE(loop.run_until([&] { return latch.has_result(); }));
    EXPECT_TRUE(task.done()) << "the late result resumes nobody";

    Resumption again;
    Task<void> second = wait_text(latch, again);
    // The stored result is ready, so the second wait finishes inside its own call without the loop
    // running.
    EXPECT_TRUE(second.done());
    EXPECT_EQ(*again.result, "late");
}

TEST_F(AsyncLatchTest, ReasonLatchCarriesTheReason) {
    AsyncLatch<ResumeReason> latch(loop.delegate(), nullptr);
    std::optional<ResumeReason> seen;
    auto wait = [&]() -> Task<void> { seen = co_await latch; };
    Task<void> task = wait();
    std::thread([&] { latch.resume(ResumeReason::NoResult); }).join();
    ASSERT_TRUE(loop.run_until([&] { return seen.has_value(); }));
    EXPECT_EQ(seen, ResumeReason::NoResult);
}

TEST_F(AsyncLatchTest, DestroyingALatchWithdrawsItsPendingHandOff) {
    auto latch = std::make_unique<AsyncLatch<std::string>>(loop.delegate(), nullptr);
    std::thread([&] { latch->resume(std::string("never delivered")); }).join();
    // The latch goes away after the join but before the loop has run, so the hand-off is still
    // pending at this point.
    latch.reset();
    // The posted hand-off must not run on the freed latch (ASan).
    loop.run_for(std::chrono::milliseconds(10));
}

TEST_F(AsyncLatchTest, MoveOnlyResultCrossesThreads) {
    AsyncLatch<std::unique_ptr<int>> latch(loop.delegate(), nullptr);
    int seen = 0;
    auto wait = [&]() -> Task<void> {
        auto r = co_await latch;
        // Two dereferences: the first unwraps the expected, the second reads the int through the
        // unique_ptr.
        seen = **r;
    };
    Task<void> task = wait();
    std::thread([&] { latch.resume(std::make_unique<int>(9)); }).join();
    ASSERT_TRUE(loop.run_until([&] { return task.done(); }));
    EXPECT_EQ(seen, 9);
}

}  // namespace
