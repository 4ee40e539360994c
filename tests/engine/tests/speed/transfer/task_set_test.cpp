#include "engine/tests/speed/transfer/task_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "engine/network/socket/socket_factory.h"
#include "engine/network/socket/socket_operations.h"
#include "engine/runtime/async/async_timer.h"
#include "engine/tests/speed/transfer/shutdown_connections.h"
#include "engine/tests/speed/transfer/task_executor.h"
#include "engine/tests/speed/transfer/transfer_events.h"
#include "support/test_loop.h"

namespace {

using namespace std::chrono_literals;
using namespace test_manager::common;
using utils::event_loop::ResumeReason;

struct FakeConfig {
    std::atomic<int>* outcome = nullptr;  // what the task's wait ended with
    bool throws = false;
    // Socket operations that never wait instead of one long wait.
    bool busy = false;
};

using Delegate = test_manager::download::EventDelegate;

// A socket whose every operation completes at once.
class AlwaysReadySocket final : public network::BaseSocket {
public:
    State state(bool) override { return State::Open; }
    OperationResult connect() override { return OperationResult::Done; }
    OperationResult handshake() override { return OperationResult::Done; }
    OperationResult close() override { return OperationResult::Done; }
    bool shutdown(int) override { return true; }
    OperationResult write(const std::byte*, std::size_t&) override { return OperationResult::Done; }
    OperationResult read(std::byte*, std::size_t&) override { return OperationResult::Done; }
    int handle() override { return -1; }
};

// Waits an hour unless it is terminated; a busy one runs socket operations
// for up to 10 s, each through an awaiter of its own that ends before a
// yield is due, so that its loop never gets a turn.
class WaitingExecutor final : public executor::TaskExecutor<FakeConfig, TransferStats, Delegate> {
public:
    using TaskExecutor::TaskExecutor;

protected:
    utils::async::Task<TransferOutcome> run() override {
        if (config.throws) {
            throw std::runtime_error("broken task");
        }
        if (config.busy) {
            co_return co_await operate();
        }
        utils::event_loop::AsyncTimer wait(std::chrono::hours(1), this);
        const ResumeReason reason = co_await wait;
        config.outcome->store(static_cast<int>(reason));
        co_return TransferOutcome::Cancelled;
    }

private:
    utils::async::Task<TransferOutcome> operate() {
        network::Connection connection(std::make_shared<AlwaysReadySocket>());
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        ResumeReason reason = ResumeReason::Ok;
        while (reason == ResumeReason::Ok && std::chrono::steady_clock::now() < give_up) {
            network::SocketAwaiter awaiter(this, connection, 6);
            reason =
                co_await network::perform_socket_operation(awaiter, &network::BaseSocket::connect);
            stats.content.fetch_add(1);
        }
        config.outcome->store(static_cast<int>(reason));
        co_return TransferOutcome::Cancelled;
    }
};

using Holder = TaskHolder<FakeConfig, WaitingExecutor>;
using Set = TaskSet<Holder, Delegate>;

class TaskSetTest : public ::testing::Test {
protected:
    // Adds a task without starting its thread.
    Holder& add_unstarted(std::uint32_t server, bool throws = false, bool busy = false) {
        auto holder = std::make_unique<Holder>(FakeConfig{&outcomes[count], throws, busy});
        Holder& ref = *holder;
        set.tasks[server].push_back(std::move(holder));
        set.listeners.push_back(std::make_unique<Delegate>());
        ++count;
        return ref;
    }
    void start(Holder& holder) {
        set.workers.push_back(start_task_thread(loop.delegate(), holder, *set.listeners.back()));
    }
    bool await_all() {
        bool done = false;
        auto join = [&]() -> utils::async::Task<void> {
            co_await awaitAllTasks(set);
            done = true;
        };
        auto task = join();
        return loop.run_until([&] { return done; }, 20s);
    }
    bool all_engaged(std::size_t n) {
        std::size_t engaged = 0;
        for (auto& [server, holders] : set.tasks) {
            for (auto& holder : holders) {
                engaged += holder->slot.engaged() ? 1 : 0;
            }
        }
        return engaged == n;
    }

    zelto_test::TestLoop loop;
    std::atomic<int> outcomes[4] = {-1, -1, -1, -1};
    std::size_t count = 0;
    Set set;
};

TEST_F(TaskSetTest, InterruptEndsRunningTasksAndJoinsThemAll) {
    for (std::uint32_t server : {3U, 1U, 3U}) {
        start(add_unstarted(server));
    }
    ASSERT_TRUE(loop.run_until([&] { return all_engaged(3); }));
    interruptAllTasks(set);
    ASSERT_TRUE(await_all());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(outcomes[i].load(), static_cast<int>(ResumeReason::Interrupted)) << i;
    }
    for (auto& worker : set.workers) {
        EXPECT_FALSE(worker->joinable());
    }
}

// The stop reaches a task whose executor did not exist yet when the phase
// was interrupted, so that its join does not hang.
TEST_F(TaskSetTest, InterruptBeforeTheExecutorExistsStillEndsTheTask) {
    Holder& late = add_unstarted(2);
    interruptAllTasks(set);
    start(late);
    ASSERT_TRUE(await_all());
    EXPECT_EQ(outcomes[0].load(), static_cast<int>(ResumeReason::Interrupted));
}

// A task whose socket operations never wait never lets its loop run the
// posted cancel; the stop still ends it at its next operation.
TEST_F(TaskSetTest, InterruptEndsATaskWhoseOperationsNeverWait) {
    Holder& busy = add_unstarted(1, false, true);
    start(busy);
    ASSERT_TRUE(loop.run_until([&] { return busy.stats.content.load() > 100; }));
    interruptAllTasks(set);
    ASSERT_TRUE(await_all());
    EXPECT_EQ(outcomes[0].load(), static_cast<int>(ResumeReason::Interrupted));
}

// The waiting task starts first: the uninstrumented loop library closes
// descriptors behind the thread sanitizer's back, so a thread that reuses the
// descriptors of a thread that already ended would look like a race.
TEST_F(TaskSetTest, ATaskThatThrowsIsStillJoinedWithTheOthers) {
    start(add_unstarted(1));
    ASSERT_TRUE(loop.run_until([&] { return all_engaged(1); }));
    start(add_unstarted(1, true));
    interruptAllTasks(set);
    ASSERT_TRUE(await_all());
    EXPECT_EQ(outcomes[0].load(), static_cast<int>(ResumeReason::Interrupted));
    EXPECT_EQ(outcomes[1].load(), -1);  // it threw before it waited
}

TEST_F(TaskSetTest, AwaitingAnEmptySetCompletesAtOnce) {
    bool done = false;
    auto join = [&]() -> utils::async::Task<void> {
        co_await awaitAllTasks(set);
        done = true;
    };
    auto task = join();
    EXPECT_TRUE(done);
}

TEST(ShutdownConnections, NothingPooledEndsAtOnceWithOk) {
    zelto_test::TestLoop loop;
    network::SocketFactory factory;
    utils::event_loop::AsyncContext context;
    std::optional<ResumeReason> result;
    auto close = [&]() -> utils::async::Task<void> {
        result = co_await shutdown_connections(factory, ShutdownDirection::Both, &context);
    };
    auto task = close();
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, ResumeReason::Ok);
}

}  // namespace
