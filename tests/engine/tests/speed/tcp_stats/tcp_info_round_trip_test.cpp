// A real download phase against the local measurement server, then its TCP
// statistics asked for with the phase's connection id: the server's figures
// of the very connections the phase used must come back, over HTTP and HTTPS
// and on both loopback families, for downloads that ended and for downloads
// that the end of the phase cut off (the client resets those connections).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/network/socket/run_task.h"
#include "engine/tests/speed/download/download_test_manager.h"
#include "engine/tests/speed/tcp_stats/tcp_info_collection.h"
#include "engine/tests/speed/transfer/phase_fixture.h"
#include "support/scoped_env.h"

namespace {

using namespace std::chrono_literals;
using test_manager::download::DownloadTestManager;
using test_manager::download::Mode;
using zelto_test::peers::MeasurementPeer;
using zelto_test::peers::MeasurementPeerOptions;
using zelto_test::peers::MeasurementRequest;

struct Route {
    const char* name;
    bool tls;
    bool ipv6;
    bool cut;  // every download is cut off when the phase ends
};

class TcpInfoRoundTrip : public ::testing::TestWithParam<Route>,
                         public zelto_test::speed::PhaseFixture {
protected:
    TcpInfoRoundTrip()
        : peer(downloads(GetParam().cut)), trust("ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()) {
        auto& settings = data.test->config.speed.download;
        settings.duration.value = 600;
        settings.slowStartPeriod.value = 0;
        settings.threads.value = 2;
    }

    static MeasurementPeerOptions downloads(bool cut) {
        MeasurementPeerOptions options;
        // Short downloads: many connections that end, then the last ones cut
        // off; long ones: every connection is cut off.
        options.download_size = cut ? 100'000'000 : 1'000'000;
        options.download_rate = 20'000'000;
        return options;
    }

    MeasurementPeer peer;
    zelto_test::ScopedEnv trust;
};

TEST_P(TcpInfoRoundTrip, TheServerReportsTheConnectionsOfTheDownload) {
    const Route route = GetParam();
    if (route.ipv6 && !peer.has_ipv6()) {
        GTEST_SKIP() << "no ::1 on this host";
    }
    run_state.servers.push_back(server(7, peer.download_url(route.tls, route.ipv6),
                                       peer.upload_url(route.tls, route.ipv6), route.ipv6 ? 6 : 4));

    DownloadTestManager manager(nullptr, data, run_state, events);
    ASSERT_EQ(drive([&] { return manager.run(Mode::Duration); }), Outcome::Done);
    ASSERT_TRUE(manager.connection_id_matched());
    const std::string id(manager.connection_id());

    auto& phase = *data.test->speed->download;
    phase.tcpPacketLoss = phase.tcpLoadedLatency = phase.tcpLoadedJitter = 12345;
    auto& speed = *data.test->speed;
    const auto endpoints = test_manager::common::tcpInfoEndpoints(run_state.servers);
    ASSERT_EQ(endpoints.size(), 1U);
    EXPECT_EQ(endpoints[0].url.text(), peer.tcpinfo_url(route.tls, route.ipv6));

    utils::event_loop::AsyncContext root;
    const auto done = zelto_test::run_to_end(
        loop, test_manager::common::collectServerTcpInfo(&root, phase.serversStats, endpoints, id,
                                                         speed, phase, 8000ms));
    ASSERT_EQ(done, true);

    // The server answered with figures, not "no data": the phase figures and
    // the port range are written only when it did.
    EXPECT_GE(phase.tcpLoadedLatency, 0);
    EXPECT_NE(phase.tcpLoadedLatency, 12345);
    EXPECT_GE(phase.tcpLoadedJitter, 0);
    EXPECT_NE(phase.tcpLoadedJitter, 12345);
    ASSERT_EQ(phase.serversStats.size(), 1U);
    EXPECT_EQ(phase.serversStats[0].tcpLoadedLatency, phase.tcpLoadedLatency);

    // The range spans exactly the client ports of the phase's downloads. The
    // server files a request when its exchange ends, which for a cut-off one
    // may be a moment after the statistics were read: wait until only the
    // statistics request's connection (which the client may keep) is left.
    loop.run_until([&] { return peer.connections_open() <= 1; }, 10s);
    std::vector<std::uint16_t> ports;
    for (const auto& request : peer.requests()) {
        if (request.endpoint == MeasurementRequest::Endpoint::download) {
            EXPECT_EQ(request.connection_id, id);
            EXPECT_EQ(request.tls, route.tls);
            EXPECT_EQ(request.over_ipv6, route.ipv6);
            ports.push_back(request.source_port);
        }
    }
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(speed.sourcePortRangeMin, *std::min_element(ports.begin(), ports.end()));
    EXPECT_EQ(speed.sourcePortRangeMax, *std::max_element(ports.begin(), ports.end()));
}

INSTANTIATE_TEST_SUITE_P(Loopback, TcpInfoRoundTrip,
                         ::testing::Values(Route{"http_ipv4", false, false, false},
                                           Route{"https_ipv4", true, false, false},
                                           Route{"http_ipv6", false, true, false},
                                           Route{"https_ipv6", true, true, false},
                                           Route{"http_ipv4_cut", false, false, true},
                                           Route{"https_ipv4_cut", true, false, true},
                                           Route{"http_ipv6_cut", false, true, true},
                                           Route{"https_ipv6_cut", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
