// The connectivity sweep against loopback peers: which ports leave the open
// list, in which order the targets are tried, and how a cancel ends it.
#include "engine/network/probes/connectivity_sweep.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "support/peers/http_peer.h"
#include "support/peers/loopback_listener.h"
#include "support/peers/port_endpoints.h"
#include "support/peers/test_ca.h"
#include "support/scoped_env.h"
#include "support/test_loop.h"

namespace {

using network::ConnectivityProber;
using utils::event_loop::ResumeReason;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;
using Ports = std::vector<std::uint16_t>;

using zelto_test::peers::closed_port;
using zelto_test::peers::tls_options;

class ConnectivitySweepTest : public testing::Test {
protected:
    // Starts with all ports of both targets in openPorts, the first target's before the second's,
    // because the sweep works by taking out those that fail. The Urls carry no port of their own.
    // The result points to the fixture's context and so must not outlive the fixture.
    ConnectivityProber prober(Ports http, Ports https) {
        ConnectivityProber made;
        made.first = {network::Url("http", "127.0.0.1", std::nullopt, ""), http};
        made.second = {network::Url("https", "127.0.0.1", std::nullopt, ""), https};
        made.openPorts = http;
        made.openPorts.insert(made.openPorts.end(), https.begin(), https.end());
        made.context = &context;
        made.options.connect_timeout_ms = 5000;
        made.options.transfer_timeout_ms = 5000;
        return made;
    }

    std::optional<ResumeReason> sweep(ConnectivityProber& prober) {
        std::optional<ResumeReason> reason;
        // The coroutine reaches `reason` and `prober` through this closure, so the closure has to
        // live as long as the task. Declared earlier in the same scope, it is destroyed later.
        auto run = [&]() -> utils::async::Task<void> {
            reason = co_await network::connectivity_probe_sweep(prober);
        };
        utils::async::Task<void> task = run();
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. If the
        // sweep does not finish, the caller gets an empty optional and its own comparison fails.
        EXPECT_TRUE(loop.run_until([&] { return reason.has_value(); }));
        return reason;
    }

    // Members are built from the top down and destroyed in reverse. The loop therefore outlasts
    // the peers and the context, and the variable naming the CA file is set up before either of
    // them exists.
    zelto_test::TestLoop loop;
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE",
                                zelto_test::peers::TestCa::shared()->ca_file()};
    utils::event_loop::AsyncContext context;
    HttpPeer plain;
    HttpPeer secure{tls_options()};
};

TEST_F(ConnectivitySweepTest, AnyAnswerKeepsAPortOpenAndTheSecondTargetFollowsTheFirst) {
    struct Case {
        const char* name;
        Reply reply;  // of the plain peer
    };
    const Case cases[] = {
        {"ok", Reply::ok("up")},
        {"not found", Reply::status_only(404, "Not Found")},
        {"server error", Reply::status_only(500, "Internal Server Error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plain.set_default_reply(c.reply);
        // A refusing port after an open one of the same URL: the kept-alive
        // connection of the first must not answer for it.
        const std::uint16_t refusing = closed_port();
        ConnectivityProber probe = prober({plain.port(), refusing}, {secure.port()});

        EXPECT_EQ(sweep(probe), ResumeReason::Ok);
        // An error status such as 404 or 500 still proves that the port can be reached. Only the
        // refusing port is gone, and the others keep their order.
        EXPECT_EQ(probe.openPorts, (Ports{plain.port(), secure.port()}));
    }

    // Nothing answers on the first target: the second is tried all the same.
    ConnectivityProber probe = prober({closed_port(), closed_port()}, {secure.port()});
    EXPECT_EQ(sweep(probe), ResumeReason::Ok);
    EXPECT_EQ(probe.openPorts, Ports{secure.port()});
}

TEST_F(ConnectivitySweepTest, ACancelledAttemptEndsTheSweepAtOnce) {
    HttpPeer silent;
    Reply never;
    never.stall = true;
    silent.set_default_reply(never);
    const std::uint16_t refusing = closed_port();
    // The stalled port comes first, so the sweep hangs on it with two ports still untried.
    ConnectivityProber probe = prober({silent.port(), refusing}, {secure.port()});

    std::optional<ResumeReason> reason;
    auto run = [&]() -> utils::async::Task<void> {
        reason = co_await network::connectivity_probe_sweep(probe);
    };
    // Does not go through sweep(), which would run the loop to the end, because the cancel has to
    // come in the middle.
    utils::async::Task<void> task = run();
    // Waits for the request to reach the peer, so that the cancel hits an attempt in progress and
    // not a sweep that has yet to start.
    ASSERT_TRUE(loop.run_until([&] { return silent.request_count() == 1; }));
    context.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); }));

    EXPECT_EQ(reason, ResumeReason::Interrupted);
    EXPECT_EQ(probe.openPorts, (Ports{silent.port(), refusing, secure.port()}))
        << "no port is ruled out by a sweep that did not try it";
    // The second target must not be tried after a cancel, unlike after a first target on which
    // nothing answered.
    EXPECT_EQ(secure.request_count(), 0u);
}

}  // namespace
