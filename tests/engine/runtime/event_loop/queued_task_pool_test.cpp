// Handing payloads to a loop through a queued-task pool, and withdrawing them
// by destroying the pool.
#include "engine/runtime/event_loop/queued_task_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/runtime/event_loop/queued_task.h"
#include "loop_test_support.h"

namespace {

using namespace event_loop_test;
using utils::event_loop::QueuedTaskPool;

// `order` and `offThread` need no lock: the payloads run on the test thread, and the poster only
// queues them and is joined before the loop runs.
TEST(QueuedTaskPoolTest, PayloadsFromAnotherThreadRunOnTheLoopThreadInPostingOrder) {
    LoopOnThisThread on;
    QueuedTaskPool pool(&on.loop.delegate());
    const pid_t loopThread = gettid();
    std::vector<int> order;
    bool offThread = false;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            // `i` is captured by value because the payload runs after the loop variable has moved
            // on.
            pool.post([&, i] {
                order.push_back(i);
                offThread |= gettid() != loopThread;
            });
        }
    });
    poster.join();
    // An assertion that ends the test, since the checks below index all 100 entries.
    ASSERT_TRUE(run_until(on.loop, [&] { return order.size() == 100; }));
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
    }
    EXPECT_FALSE(offThread);
}

// The loop does not run while the pool exists, so the three payloads are still queued when the
// pool is destroyed. Ownership of `resource` shows whether they were really released.
TEST(QueuedTaskPoolTest, DestroyedPoolWithdrawsItsPayloadsAndReleasesThem) {
    LoopOnThisThread on;
    int runs = 0;
    auto resource = std::make_shared<int>(0);
    std::weak_ptr<int> watch = resource;
    {
        QueuedTaskPool pool(&on.loop.delegate());
        std::thread([&] {
            for (int i = 0; i < 3; ++i) {
                pool.post([&runs, held = resource] { ++runs; });
            }
        }).join();
        // Four owners become three here, one in each payload. `watch` can expire only if the
        // pool's destruction lets go of all three.
        resource.reset();
    }
    EXPECT_TRUE(watch.expired());  // move-only or not, the payloads are gone
    // Gives the loop time to run anything that was left queued; without this, `runs` would be zero
    // whether or not the payloads had been withdrawn.
    run_for(on.loop, 20ms);
    EXPECT_EQ(runs, 0);
}

TEST(QueuedTaskPoolTest, PayloadPostingThroughItsOwnPoolRunsAfterIt) {
    LoopOnThisThread on;
    QueuedTaskPool pool(&on.loop.delegate());
    std::vector<std::string> order;
    pool.post([&] {
        // Posted before "outer" is recorded. If post() ran the payload on the spot, the order
        // would be "inner", "outer".
        pool.post([&] { order.push_back("inner"); });
        order.push_back("outer");
    });
    ASSERT_TRUE(run_until(on.loop, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST(QueuedTaskPoolTest, MoveOnlyPayloadsAreCarried) {
    LoopOnThisThread on;
    QueuedTaskPool pool(&on.loop.delegate());
    int seen = 0;
    // A lambda that owns a unique_ptr cannot be copied, so this compiles only if the pool moves
    // its payloads along. The value 7 shows that the pointer arrived intact.
    pool.post([&seen, value = std::make_unique<int>(7)] { seen = *value; });
    ASSERT_TRUE(run_until(on.loop, [&] { return seen == 7; }));
}

// The pool goes away on a posting thread while the loop thread is running its
// runners: each payload runs once or never, and none runs after the
// destructor has returned (a runner that starts later finds the pool closed).
TEST(QueuedTaskPoolTest, PoolDestroyedWhileItsLoopRunsIsSafe) {
    constexpr int kRounds = 200;
    constexpr int kPayloads = 50;
    LoopThread loop;
    for (int round = 0; round < kRounds; ++round) {
        // Shared by the payloads, so the counters stay valid for as long as one of them exists,
        // wherever the pool's destruction catches it.
        auto runs = std::make_shared<std::vector<std::atomic<int>>>(kPayloads);
        {
            QueuedTaskPool pool(&loop.delegate());
            for (int i = 0; i < kPayloads; ++i) {
                pool.post([runs, i] { ++(*runs)[i]; });
            }
        }
        // Snapshot taken directly after the destructor. The counts may be a mix of 0 and 1,
        // depending on how far the loop got, but they must not change any more.
        std::vector<int> afterDestruction;
        for (const std::atomic<int>& r : *runs) {
            afterDestruction.push_back(r.load());
        }
        // Queued behind any runner still on the loop, so once it completes a late runner has had
        // its turn. A payload at 0 in the snapshot and 1 now would have run after its pool was
        // gone. The temporary handle lives to the end of the statement and so keeps the marker
        // posted during the wait.
        zelto::QueuedTask::post(loop.delegate(), [] {})->waitForCompletion();
        for (int i = 0; i < kPayloads; ++i) {
            EXPECT_LE((*runs)[i].load(), 1);
            EXPECT_EQ((*runs)[i].load(), afterDestruction[i]) << "ran after its pool was gone";
        }
    }
}

}  // namespace
