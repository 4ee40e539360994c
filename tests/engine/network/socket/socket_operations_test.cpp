#include "engine/network/socket/socket_operations.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <vector>

#include "engine/network/socket/socket_factory.h"
#include "engine/network/socket/tcp_socket.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/queued_task.h"
#include "loopback_listener.h"
#include "run_task.h"
#include "support/forwarding_delegate.h"
#include "support/test_loop.h"

namespace {

using network::BaseSocket;
using network::Connection;
using network::SocketAwaiter;
using utils::event_loop::AsyncContext;
using utils::event_loop::ResumeReason;
using utils::network::EventType;
using Result = BaseSocket::OperationResult;

// A socket whose operations answer from a script, over a real handle (one end
// of a socket pair) so that the loop can watch it.
class ScriptedSocket : public BaseSocket {
public:
    ScriptedSocket() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_); }
    ~ScriptedSocket() override {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    std::deque<Result> script;  // empty: Done
    int calls = 0;

    State state(bool) override { return State::Open; }
    OperationResult connect() override { return next(); }
    OperationResult handshake() override { return next(); }
    OperationResult close() override { return Result::Done; }
    bool shutdown(int) override { return true; }
    OperationResult write(const std::byte*, std::size_t&) override { return next(); }
    OperationResult read(std::byte*, std::size_t& length) override {
        length = 0;
        return next();
    }
    int handle() override { return ends_[0]; }
    // Makes the watched end readable.
    void poke() { (void)::write(ends_[1], "x", 1); }

private:
    Result next() {
        ++calls;
        if (script.empty()) {
            return Result::Done;
        }
        const Result result = script.front();
        script.pop_front();
        return result;
    }

    int ends_[2] = {-1, -1};
};

class SocketOperationsTest : public testing::Test {
protected:
    SocketOperationsTest() {
        entry = &factory.emplace_connection("http://h", utils::network::AddressFamily::Any);
        socket = std::make_shared<ScriptedSocket>();
        entry->socket = socket;
    }

    // One wait on the entry for its socket to become readable, on `on`.
    std::optional<ResumeReason> wait_readable(zelto_test::TestLoop& on) {
        socket->script = {Result::WouldBlock};
        SocketAwaiter awaiter(&root, *entry, 5);
        std::optional<ResumeReason> reason;
        auto keeper = zelto_test::keep_result(
            network::perform_socket_operation(awaiter, &BaseSocket::connect), reason);
        socket->poke();
        EXPECT_TRUE(on.run_until([&] { return reason.has_value(); }, std::chrono::seconds(2)));
        char byte = 0;
        EXPECT_EQ(::read(socket->handle(), &byte, 1), 1);
        return reason;
    }

    zelto_test::TestLoop loop;
    network::SocketFactory factory;
    Connection* entry = nullptr;
    std::shared_ptr<ScriptedSocket> socket;
    AsyncContext root;
};

TEST_F(SocketOperationsTest, CallbackNotifiesOnceOnTheFirstDone) {
    std::vector<EventType> events;
    utils::network::SocketOptions options;
    options.on_event = [&](EventType type) { events.push_back(type); };
    std::deque<Result> results = {Result::WouldBlock, Result::WouldBlock, Result::Done,
                                  Result::Done};
    SocketCallback callback(EventType::Reading, options, [&](BaseSocket*) {
        const Result result = results.front();
        results.pop_front();
        return result;
    });
    std::vector<Result> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(callback(socket.get()));
    }
    EXPECT_EQ(seen, (std::vector<Result>{Result::WouldBlock, Result::WouldBlock, Result::Done,
                                         Result::Done}));
    EXPECT_EQ(events, std::vector<EventType>{EventType::Reading});
}

TEST_F(SocketOperationsTest, WaitsForReadinessThenCompletes) {
    socket->script = {Result::WouldBlock};
    SocketAwaiter awaiter(&root, *entry, 5);
    std::optional<ResumeReason> reason;
    auto keeper = zelto_test::keep_result(
        network::perform_socket_operation(awaiter, &BaseSocket::connect), reason);
    loop.run_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(reason) << "nothing is ready yet";
    socket->poke();
    ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); }));
    EXPECT_EQ(*reason, ResumeReason::Ok);
    EXPECT_EQ(socket->calls, 2);
}

TEST_F(SocketOperationsTest, FailureOrExceptionAloneDropsTheConnection) {
    struct Case {
        const char* name;
        bool fail;  // the operation fails; otherwise the watch reports an exception alone
    };
    for (const Case c : {Case{"failed operation", true}, Case{"exception event", false}}) {
        Connection* connection =
            &factory.emplace_connection("http://h", utils::network::AddressFamily::Any);
        connection->socket = socket;
        socket->script = {c.fail ? Result::Failed : Result::WouldBlock};
        SocketAwaiter awaiter(&root, *connection, 5);
        std::optional<ResumeReason> reason;
        auto keeper = zelto_test::keep_result(
            network::perform_socket_operation(awaiter, &BaseSocket::connect), reason);
        if (!c.fail) {
            awaiter.onEvents(zelto::SocketWatcher::Error);
        }
        ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); })) << c.name;
        EXPECT_EQ(*reason, ResumeReason::Error) << c.name;
        EXPECT_EQ(awaiter.connection, nullptr) << c.name;
        EXPECT_TRUE(factory.pool().empty()) << c.name;
    }
}

TEST_F(SocketOperationsTest, CancelEndsTheWaitAndKeepsTheConnection) {
    socket->script = {Result::WouldBlock};
    SocketAwaiter awaiter(&root, *entry, 5);
    std::optional<ResumeReason> reason;
    auto keeper = zelto_test::keep_result(
        network::perform_socket_operation(awaiter, &BaseSocket::connect), reason);
    root.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(reason);
    EXPECT_EQ(*reason, ResumeReason::Interrupted);
    EXPECT_EQ(awaiter.connection, entry);
    EXPECT_EQ(factory.pool().size(), 1u);
}

TEST_F(SocketOperationsTest, LongRunsOfCompletedOperationsLetTheLoopRun) {
    // Operations that always complete at once would never suspend; a task
    // posted meanwhile must still get its turn before the run ends.
    SocketAwaiter awaiter(&root, *entry, 5);
    bool posted_ran = false;
    bool posted_ran_during_run = false;
    bool finished = false;
    auto run = [&]() -> utils::async::Task<void> {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        auto posted = zelto::QueuedTask::post([&] { posted_ran = true; });
        while (std::chrono::steady_clock::now() < end) {
            co_await network::perform_socket_operation(awaiter, &BaseSocket::connect);
            if (posted_ran && !finished) {
                posted_ran_during_run = true;
            }
        }
        finished = true;
    };
    auto task = run();
    ASSERT_TRUE(loop.run_until([&] { return finished; }));
    EXPECT_TRUE(posted_ran_during_run);
}

// A stop raised outside the loop (a transfer task's terminate) shows in the
// context chain before its posted cancel can run. Socket sequences that never
// wait, each through an awaiter of its own that ends before the yield is due,
// would not give the loop a turn: the interrupt ends them at the next
// operation, and leaves the connection alone as a cancel does.
TEST_F(SocketOperationsTest, AnInterruptOfTheChainEndsOperationsThatNeverWait) {
    class InterruptibleChain : public AsyncContext {
    public:
        std::optional<ResumeReason> interrupt_reason() const override { return reason; }
        std::optional<ResumeReason> reason;
    };
    for (const ResumeReason stop : {ResumeReason::Interrupted, ResumeReason::Timeout}) {
        SCOPED_TRACE(static_cast<int>(stop));
        InterruptibleChain chain;
        socket->calls = 0;
        std::vector<ResumeReason> reasons;
        bool finished = false;
        auto run = [&]() -> utils::async::Task<void> {
            for (int i = 0; i < 4; ++i) {
                SocketAwaiter awaiter(&chain, *entry, 5);
                reasons.push_back(
                    co_await network::perform_socket_operation(awaiter, &BaseSocket::connect));
                if (i == 1) {
                    chain.reason = stop;
                }
            }
            finished = true;
        };
        auto task = run();
        ASSERT_TRUE(loop.run_until([&] { return finished; }));
        EXPECT_EQ(reasons,
                  (std::vector<ResumeReason>{ResumeReason::Ok, ResumeReason::Ok, stop, stop}));
        EXPECT_EQ(socket->calls, 2) << "no operation after the interrupt";
        EXPECT_EQ(factory.pool().size(), 1u);
    }
}

// Counts the watches asked of the loop and those alive. With `host` set it
// hands out handles of its own, as a host's delegate does, which the
// engine's loop cannot change in place.
class CountingDelegate : public zelto_test::ForwardingDelegate {
public:
    CountingDelegate(zelto::EventLoopDelegate& inner, bool host)
        : ForwardingDelegate(inner), host_(host) {}

    std::unique_ptr<zelto::TaskHandle> createSocketWatcher(zelto::SocketWatcher* watcher) override {
        ++made;
        std::unique_ptr<zelto::TaskHandle> handle = inner_.createSocketWatcher(watcher);
        return host_ ? std::make_unique<HostHandle>(std::move(handle), live) : std::move(handle);
    }

    int made = 0;
    int live = 0;  // counted with `host` only

private:
    class HostHandle final : public zelto::TaskHandle {
    public:
        HostHandle(std::unique_ptr<zelto::TaskHandle> inner, int& live)
            : inner_(std::move(inner)), live_(live) {
            ++live_;
        }
        ~HostHandle() override { --live_; }
        void cancel() override { inner_->cancel(); }

    private:
        std::unique_ptr<zelto::TaskHandle> inner_;
        int& live_;
    };

    bool host_;
};

// The waits of a connection's exchanges, turn about writing and reading, as
// an upload's parts go: one watch serves them all on the engine's loop and
// stays armed between them; a host's watch is made for each wait and gone
// once it is over, as before.
TEST_F(SocketOperationsTest, OneWatchServesEveryWaitOfAConnection) {
    constexpr int kWaits = 8;
    for (const bool host : {false, true}) {
        SCOPED_TRACE(host ? "host delegate" : "engine loop");
        entry->watch.reset();
        CountingDelegate counting(loop.delegate(), host);
        utils::event_loop::ScopedEventLoop scope(counting);
        std::vector<ResumeReason> reasons;
        std::vector<int> live_after;
        bool finished = false;
        auto run = [&]() -> utils::async::Task<void> {
            for (int i = 0; i < kWaits; ++i) {
                const bool reading = i % 2 == 1;
                socket->script = {Result::WouldBlock};
                {
                    SocketAwaiter awaiter(&root, *entry, reading ? 5 : 6);
                    if (reading) {
                        socket->poke();
                    }
                    reasons.push_back(
                        co_await network::perform_socket_operation(awaiter, &BaseSocket::connect));
                }
                live_after.push_back(counting.live);
                if (reading) {
                    char byte = 0;
                    EXPECT_EQ(::read(socket->handle(), &byte, 1), 1);
                }
            }
            finished = true;
        };
        auto task = run();
        ASSERT_TRUE(loop.run_until([&] { return finished; }));
        EXPECT_EQ(reasons, std::vector<ResumeReason>(kWaits, ResumeReason::Ok));
        EXPECT_EQ(counting.made, host ? kWaits : 1);
        if (host) {
            EXPECT_EQ(live_after, std::vector<int>(kWaits, 0));
        } else {
            ASSERT_TRUE(entry->watch);
            EXPECT_TRUE(entry->watch->isWatching()) << "armed for the next wait";
        }
        entry->watch.reset();
    }
}

// An armed watch that nobody waits on reports once (here: the peer has sent
// something to the idle connection) and stops; the next wait arms it again.
TEST_F(SocketOperationsTest, AReportWhileNobodyWaitsStopsTheWatch) {
    EXPECT_EQ(wait_readable(loop), ResumeReason::Ok);
    ASSERT_TRUE(entry->watch);
    EXPECT_TRUE(entry->watch->isWatching());
    socket->poke();
    EXPECT_TRUE(loop.run_until([&] { return !entry->watch->isWatching(); }));
    EXPECT_EQ(wait_readable(loop), ResumeReason::Ok);
}

// A pooled connection outlives the loop of its last exchange (a thread's
// pool, successive loops on the thread): the watch kept armed there is made
// again on the loop of the next wait.
TEST_F(SocketOperationsTest, AWatchKeptFromAnEndedLoopIsMadeAgainOnTheNext) {
    {
        zelto_test::TestLoop ended;
        EXPECT_EQ(wait_readable(ended), ResumeReason::Ok);
        EXPECT_TRUE(entry->watch->isWatching());
    }
    EXPECT_EQ(wait_readable(loop), ResumeReason::Ok);
}

TEST(ConnectSocket, ReportsConnectingAndConnectedThenDrains) {
    zelto_test::TestLoop loop;
    zelto_test::LoopbackListener listener;
    utils::network::SocketOptions options = listener.options();
    std::vector<EventType> events;
    options.on_event = [&](EventType type) { events.push_back(type); };
    Connection connection(std::make_shared<network::TCPSocket>(options));
    AsyncContext root;

    auto connected =
        zelto_test::run_to_end(loop, network::connect_socket(connection, options, &root));
    ASSERT_TRUE(connected);
    EXPECT_EQ(*connected, ResumeReason::Ok);
    EXPECT_EQ(events, (std::vector<EventType>{EventType::Connecting, EventType::Connected}));
    EXPECT_EQ(connection.socket->state(false), BaseSocket::State::Open);

    // The graceful close reads what the peer still sends until it closes.
    const int peer = listener.accept();
    ASSERT_GE(peer, 0);
    ASSERT_EQ(::send(peer, "left over", 9, 0), 9);
    std::optional<ResumeReason> drained;
    auto keeper =
        zelto_test::keep_result(network::shutdown_socket(connection, SHUT_WR, &root), drained);
    loop.run_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(drained) << "the peer has not closed yet";
    ::close(peer);
    ASSERT_TRUE(loop.run_until([&] { return drained.has_value(); }));
    EXPECT_EQ(*drained, ResumeReason::Ok);
}

}  // namespace
