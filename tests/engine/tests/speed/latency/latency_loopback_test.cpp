// The latency phase against the local measurement server, over HTTP and
// HTTPS on both loopback families: every sample is answered on a connection
// of its own, and its value is the connect time, not the slow reply.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/results/run_latency_statistics.h"
#include "engine/network/socket/run_task.h"
#include "engine/tests/speed/latency/latency_test_manager.h"
#include "support/peers/measurement/measurement_peer.h"
#include "support/scoped_env.h"
#include "support/test_loop.h"

namespace test_manager::latency {
namespace {

using namespace std::chrono_literals;
using zelto_test::peers::MeasurementPeer;
using zelto_test::peers::MeasurementRequest;

// One way to reach the server. The name becomes part of the test's name, where only letters,
// digits and underscores are allowed.
struct Route {
    const char* name;
    bool tls;
    bool ipv6;
};

// The order of the members matters: `trust` needs the CA path of `peer`, and `manager` is built on
// `step`, `events` and `data`, so each comes after what it uses and is destroyed before it.
class LatencyLoopback : public testing::TestWithParam<Route> {
protected:
    LatencyLoopback() {
        auto& latency = data.test.emplace().config.speed.latency;
        latency.samples.value = 4;
        latency.samplesInterval.value = 10;
        // Ten times the 500 ms by which the replies are held back, so a slow reply does not become
        // a time-out.
        latency.samplesTimeout.value = 5000;
        data.info.app.appPlatform = "linux";
    }

    zelto_test::TestLoop loop;
    event::EventManager events;
    core::EngineData data;
    MeasurementPeer peer;
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()};
    utils::event_loop::AsyncContext step;
    LatencyTestManager manager{&step, events, data};
};

TEST_P(LatencyLoopback, EverySampleIsTheConnectTimeOfItsOwnConnection) {
    const Route route = GetParam();
    // Skipped and not failed, because a host without IPv6 loopback says nothing about the engine.
    if (route.ipv6 && !peer.has_ipv6()) {
        GTEST_SKIP() << "no ::1 on this host";
    }
    // Every reply waits 500 ms; a loopback connect takes a small part of
    // that, so a sample below it shows the connect was timed and chosen.
    std::vector<web_service::Server> servers(1);
    servers[0].id = 31;
    servers[0].ipVersion = route.ipv6 ? 6 : 4;
    servers[0].latencyUrl = peer.latency_url(route.tls, route.ipv6) + "?delay=500";

    ASSERT_EQ(zelto_test::run_to_end(loop, runLatencyTest(manager, servers, {}), 30s),
              LatencyOutcome::Done);
    // A reference into `data`, not a copy: computeStatistics fills in the averages later, and they
    // are read through this same name.
    const auto& phase = data.test->speed.value().latency.value();
    ASSERT_EQ(phase.samples.size(), 4U);
    for (const auto& sample : phase.samples) {
        EXPECT_EQ(sample.status, zelto::TestStatusOk);
        EXPECT_GT(sample.latency, 0.0);
        EXPECT_LT(sample.latency, 500.0);
    }
    ASSERT_EQ(phase.serversStats.size(), 1U);
    EXPECT_EQ(phase.serversStats[0].tag, peer.options().server);
    EXPECT_EQ(phase.serverIdentifiers, (std::vector<std::string>{peer.options().identifier}));

    computeStatistics(*data.test, false);
    EXPECT_GT(phase.average, 0.0);
    EXPECT_LT(phase.average, 500.0);
    EXPECT_LE(phase.minimum, phase.median);
    // Only one server was measured, so its average has to be that of the phase.
    EXPECT_EQ(phase.serversStats[0].average, phase.average);

    // The server keeps its own record of requests, which may lag behind the client's result, so
    // the test waits for all four before reading it.
    ASSERT_TRUE(peer.wait_for_requests(4));
    // Repeats collapse in a set: four samples sharing one connection would leave a size of 1, and
    // only four separate connections give 4.
    std::set<std::size_t> connections;
    for (const MeasurementRequest& request : peer.requests()) {
        EXPECT_EQ(request.endpoint, MeasurementRequest::Endpoint::latency);
        EXPECT_EQ(request.status, 200);
        EXPECT_EQ(request.tls, route.tls);
        EXPECT_EQ(request.over_ipv6, route.ipv6);
        EXPECT_EQ(request.header("Connection"), "close");
        connections.insert(request.connection);
    }
    EXPECT_EQ(connections.size(), 4U);
}

// Both protocols on both address families. The last argument names each instance after its route
// instead of by a bare index.
INSTANTIATE_TEST_SUITE_P(Loopback, LatencyLoopback,
                         testing::Values(Route{"http_ipv4", false, false},
                                         Route{"https_ipv4", true, false},
                                         Route{"http_ipv6", false, true},
                                         Route{"https_ipv6", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test_manager::latency
