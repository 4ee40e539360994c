/*
 * Checks that a connectivity probe runs the given check in a context of its own, as a child of the
 * caller's context, and hands it a value and session options. One check waits on a timer until the
 * parent is cancelled, which shows that the cancel reaches the child; another throws, and the
 * awaiter must receive the exception. The use count of a shared pointer reveals how long the
 * probe's context lives.
 */
#include "engine/system/connection/connectivity_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/network/socket/run_task.h"
#include "engine/runtime/async/async_timer.h"
#include "support/test_loop.h"

namespace {

using utils::event_loop::AsyncScope;
using utils::event_loop::ResumeReason;
using Probe = network::ConnectivityProbeContext<std::shared_ptr<std::string>>;

// Filled in by the check while it runs. The context pointer is only compared, never followed,
// because the context is gone once the probe has finished.
struct Seen {
    bool ran = false;
    utils::event_loop::AsyncContext* context = nullptr;
    utils::event_loop::AsyncContext* parent = nullptr;
    std::string value;
    std::int64_t connect_timeout_ms = 0;
    std::optional<ResumeReason> reason;
};

// Waits far longer than any test, so only a cancel ends the wait.
network::AvailabilityCheck<std::shared_ptr<std::string>> waiting_check(Seen& seen) {
    return [&seen](Probe& probe) -> utils::async::Task<void> {
        seen.ran = true;
        seen.context = &probe;
        seen.parent = probe.parent();
        seen.value = *probe.value;
        seen.connect_timeout_ms = probe.options.connect_timeout_ms;
        // The timer is tied to the probe's own context, not to the parent, so a wake-up with
        // Interrupted proves that the cancel was passed down.
        utils::event_loop::AsyncTimer wait(std::chrono::hours(1), &probe);
        seen.reason = co_await wait;
    };
}

TEST(ConnectivityProbe, TheCheckRunsUnderAChildThatLivesAsLongAsIt) {
    zelto_test::TestLoop loop;
    AsyncScope parent;
    Seen seen;
    auto value = std::make_shared<std::string>("ipv4 targets");
    std::optional<bool> finished;
    // The coroutine takes the probe and the result as parameters instead of captures. The lambda
    // object dies at the end of this statement while the coroutine is still suspended; parameters
    // are kept in the coroutine's frame, captures would be gone.
    auto keeper = [](utils::async::Task<void> probe,
                     std::optional<bool>& out) -> utils::async::Task<void> {
        co_await probe;
        out = true;
    }(network::connectivity_probe(parent, value, waiting_check(seen)), finished);

    // The loop has not been run yet, so the check must have started within the call itself and
    // gone on to its first wait.
    ASSERT_TRUE(seen.ran);
    EXPECT_NE(seen.context, &parent) << "a context of its own";
    EXPECT_EQ(seen.parent, &parent);
    EXPECT_EQ(seen.value, "ipv4 targets");
    EXPECT_EQ(seen.connect_timeout_ms, network::http::SessionOptions().connect_timeout_ms);
    // One reference is the test's, the other is held for the probe. After the cancel the count
    // must drop back to 1.
    EXPECT_EQ(value.use_count(), 2) << "the probe keeps the value";
    EXPECT_FALSE(finished);

    parent.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return finished.has_value(); }));
    EXPECT_EQ(seen.reason, ResumeReason::Interrupted);
    EXPECT_EQ(value.use_count(), 1) << "the probe's context is gone";
}

TEST(ConnectivityProbe, TheChecksExceptionReachesTheAwaiter) {
    zelto_test::TestLoop loop;
    AsyncScope parent;
    auto value = std::make_shared<std::string>("v");
    network::AvailabilityCheck<std::shared_ptr<std::string>> failing =
        [](Probe&) -> utils::async::Task<void> {
        throw std::runtime_error("check failed");
        // Never reached, but its presence makes the lambda a coroutine. Without it the exception
        // would leave the call directly instead of being delivered through the task.
        co_return;
    };
    auto outcome = [](utils::async::Task<void> probe) -> utils::async::Task<std::string> {
        try {
            co_await probe;
        } catch (const std::exception& error) {
            co_return std::string(error.what());
        }
        co_return std::string("none");
    };
    EXPECT_EQ(
        zelto_test::run_to_end(loop, outcome(network::connectivity_probe(parent, value, failing))),
        "check failed");
    // The value must be let go after a failure just as after a normal end.
    EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
