// Posting, running and cancelling queued tasks across threads: a posted task
// runs at most once per posting, every waiter wakes, and a cancel that returns
// leaves the task free to be destroyed. Run these under TSan too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/runtime/event_loop/queued_task.h"
#include "loop_test_support.h"
#include "support/forwarding_delegate.h"

namespace {

using namespace event_loop_test;
using zelto::QueuedTask;

constexpr int kThreads = 8;

// Waits until every task posted to `delegate` so far has run.
void drain(zelto::EventLoopDelegate& delegate) {
    QueuedTask::post(delegate, [] {})->waitForCompletion();
}

// Forwards to another delegate but returns from postTask only once the task
// has run (or a deadline passed), as a host may: the run then always comes
// before post() can store the delegate's handle.
class LateReturningDelegate : public zelto_test::ForwardingDelegate {
public:
    using ForwardingDelegate::ForwardingDelegate;

    std::unique_ptr<zelto::TaskHandle> postTask(QueuedTask* task) override {
        std::unique_ptr<zelto::TaskHandle> handle = inner_.postTask(task);
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (task->isPending() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        return handle;
    }
};

class ManyPosters : public ::testing::TestWithParam<bool> {};

TEST_P(ManyPosters, TasksRunOnceAndWakeTheirWaiters) {
    constexpr int kTasksPerThread = 300;
    LoopThread loop;
    LateReturningDelegate late(loop.delegate());
    zelto::EventLoopDelegate& target = GetParam() ? late : loop.delegate();
    std::vector<std::atomic<int>> runs(kThreads * kTasksPerThread);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kTasksPerThread; ++i) {
                std::atomic<int>& count = runs[t * kTasksPerThread + i];
                // The loop may start the run before post() has returned.
                auto task = QueuedTask::post(target, [&count] { ++count; });
                ASSERT_TRUE(task->waitForCompletion(kDeadline));
                EXPECT_EQ(count.load(), 1);
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    drain(loop.delegate());
    for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count.load(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(CrossThreadPosting, ManyPosters, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "RunBeforePostReturns" : "DirectToTheLoop";
                         });

TEST(CrossThreadPosting, OneTaskPostedFromManyThreadsNeverRunsMoreThanItWasPosted) {
    constexpr int kPostsPerThread = 200;
    LoopThread loop;
    std::atomic<int> runs = 0;
    auto task = QueuedTask::init([&] { ++runs; });
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < kPostsPerThread; ++i) {
                task->post(loop.delegate());  // withdraws whatever is still pending
                ASSERT_TRUE(task->waitForCompletion(kDeadline));
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    drain(loop.delegate());
    EXPECT_FALSE(task->isPending());
    EXPECT_GE(runs.load(), 1);
    EXPECT_LE(runs.load(), kThreads * kPostsPerThread);
}

TEST(CrossThreadPosting, CancelRacingTheRunEitherSkipsItOrWaitsForIt) {
    constexpr int kRounds = 2000;
    LoopThread loop;
    std::atomic<int> settledEarly = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto ran = std::make_shared<std::atomic<int>>(0);
        auto task = QueuedTask::post(loop.delegate(), [ran] { ++*ran; });
        std::thread canceller([&] { task->cancel(); });
        canceller.join();
        // After cancel() has returned the run is either over or will never come,
        // so the task can go at once.
        const int seen = ran->load();
        EXPECT_FALSE(task->isPending());
        task.reset();
        drain(loop.delegate());
        EXPECT_EQ(ran->load(), seen);
        EXPECT_LE(seen, 1);
        settledEarly += seen;
    }
    // Both outcomes are legitimate; the count only shows that the race was run.
    RecordProperty("runs_before_cancel", settledEarly.load());
}

TEST(CrossThreadPosting, DestroyingATaskWhileItsRunStartsIsSafe) {
    constexpr int kRounds = 2000;
    LoopThread loop;
    for (int round = 0; round < kRounds; ++round) {
        auto task = QueuedTask::post(loop.delegate(), [] {});
        std::thread dropper([task = std::move(task)]() mutable { task.reset(); });
        dropper.join();
    }
    drain(loop.delegate());
}

}  // namespace
