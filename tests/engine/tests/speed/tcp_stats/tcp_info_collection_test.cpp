/*
 * Checks how TCP figures are fetched from the measurement servers after a speed phase.
 * collectServerTcpInfo goes through the statistics entries in order, finds each server's address
 * by id, requests /tcpinfo with the connection id and writes latency, jitter and loss into that
 * entry. The phase figures and the source port range come last, and are left alone if a server had
 * no data. A failed request or the time limit ends the run with false, but entries already filled
 * keep their figures.
 */
#include "engine/tests/speed/tcp_stats/tcp_info_collection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/socket/run_task.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace test_manager::common {
namespace {

using namespace std::chrono_literals;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

// Builds one server's answer. rtt and rttvar are in microseconds, so rttvar 3000 becomes a jitter
// of 3 ms. Loss is total_retrans over segs_in, 20 / 1000 = 2 percent; dividing by segs_out would
// give 200.
std::string tcpReply(std::uint64_t rtt, std::uint16_t port) {
    return R"({"status":"OK","values":[{"segs_in":1000,"segs_out":10,"total_retrans":20,"rtt":)" +
           std::to_string(rtt) + R"(,"rttvar":3000,"remote_port":)" + std::to_string(port) + "}]}";
}

// Three measurement servers with ids 11, 12, 13, each its own peer.
class TcpInfoCollection : public testing::Test {
protected:
    TcpInfoCollection() {
        for (std::uint32_t i = 0; i < 3; ++i) {
            peers.push_back(std::make_unique<HttpPeer>());
            zelto::pimpl::TestServerBitrateStats stats;
            stats.server.serverId = 11 + i;
            stats.server.ipVersion = 4;
            serversStats.push_back(stats);
            auto url = tcpInfoUrl(peers.back()->url("/download?size=1"));
            EXPECT_TRUE(url) << url.error();
            endpoints.push_back({11 + i, *url});
        }
        // 7 matches none of the figures the replies lead to, so a phase value that is still 7 was
        // not written.
        phase.tcpPacketLoss = phase.tcpLoadedLatency = phase.tcpLoadedJitter = 7;
    }

    // An empty optional equals neither true nor false, so a collection that gives no result fails
    // a test whichever outcome it expects.
    std::optional<bool> collect(std::chrono::milliseconds timeout = 8000ms) {
        return zelto_test::run_to_end(
            loop, collectServerTcpInfo(&root, serversStats, endpoints, "AbCd1234", speed, phase,
                                       timeout));
    }

    zelto_test::TestLoop loop;
    utils::event_loop::AsyncContext root;
    std::vector<std::unique_ptr<HttpPeer>> peers;
    std::vector<zelto::pimpl::TestServerBitrateStats> serversStats;
    std::vector<TcpInfoEndpoint> endpoints;
    zelto::pimpl::TestSpeed speed;
    zelto::pimpl::TestSpeedDownload phase;
};

// Path and query are replaced, while a port is kept if present and not added if missing. An IPv6
// host keeps its brackets in the text but loses them in host(), which is used to connect.
TEST(TcpInfoUrl, KeepsSchemeHostAndPortOnly) {
    struct Case {
        std::string download;
        std::string expected;
        std::string host;  // what is connected to
    };
    const std::vector<Case> cases = {
        {"https://speed.example:8443/download?size=5", "https://speed.example:8443/tcpinfo",
         "speed.example"},
        {"http://speed.example/dl/file.dat", "http://speed.example/tcpinfo", "speed.example"},
        {"http://[::1]:8080/download", "http://[::1]:8080/tcpinfo", "::1"},
    };
    for (const auto& c : cases) {
        const auto url = tcpInfoUrl(c.download);
        ASSERT_TRUE(url) << c.download;
        EXPECT_EQ(url->text(), c.expected);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->query(), "");
    }
    EXPECT_FALSE(tcpInfoUrl("no url"));
}

// Milliseconds are cut, not rounded: 20500 us gives 20 and 31500 gives 31. The lowest port comes
// from the second server and the highest from the third, so the range must take in every answer.
TEST_F(TcpInfoCollection, EveryServerGetsItsOwnFiguresAndThePhaseTheSum) {
    peers[0]->set_default_reply(Reply::ok(tcpReply(20500, 50010)));
    peers[1]->set_default_reply(Reply::ok(tcpReply(31500, 50002)));
    peers[2]->set_default_reply(Reply::ok(tcpReply(40000, 50020)));
    // The addresses come in another order than the statistics entries.
    std::swap(endpoints[0], endpoints[2]);

    ASSERT_EQ(collect(), true);
    const std::vector<double> latencies = {20, 31, 40};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(serversStats[i].tcpLoadedLatency, latencies[i]) << "server " << i;
        EXPECT_EQ(serversStats[i].tcpLoadedJitter, 3);
        EXPECT_EQ(serversStats[i].tcpPacketLoss, 2);
        const auto requests = peers[i]->requests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].target, "/tcpinfo");
        EXPECT_EQ(requests[0].header("zelto-Connection-ID"), "AbCd1234");
    }
    EXPECT_EQ(phase.tcpLoadedLatency, 30);  // 92000 / 3 us
    EXPECT_EQ(phase.tcpLoadedJitter, 3);
    EXPECT_EQ(phase.tcpPacketLoss, 2);
    EXPECT_EQ(speed.sourcePortRangeMin, 50002);
    EXPECT_EQ(speed.sourcePortRangeMax, 50020);
}

// NO_DATA is not a failure: the third server is still asked and the result is true. A sum over two
// of three servers would mislead, so the phase and port range stay untouched.
TEST_F(TcpInfoCollection, AServerWithoutDataKeepsThePhaseFiguresUnwritten) {
    peers[0]->set_default_reply(Reply::ok(tcpReply(20500, 50010)));
    peers[1]->set_default_reply(Reply::ok(R"({"status":"NO_DATA"})"));
    peers[2]->set_default_reply(Reply::ok(tcpReply(40000, 50020)));

    ASSERT_EQ(collect(), true);
    EXPECT_EQ(serversStats[0].tcpLoadedLatency, 20);
    EXPECT_EQ(serversStats[1].tcpLoadedLatency, 0);
    EXPECT_EQ(serversStats[2].tcpLoadedLatency, 40);
    EXPECT_EQ(phase.tcpLoadedLatency, 7);
    EXPECT_EQ(speed.sourcePortRangeMin, 0);
    EXPECT_EQ(speed.sourcePortRangeMax, 0);
}

// With id 12 removed, the address of 13 moves to index 1. A lookup by position would put 40 into
// the second entry, so entries and addresses must be matched by id.
TEST_F(TcpInfoCollection, AServerWithoutAnAddressIsNotConfusedWithAnother) {
    peers[0]->set_default_reply(Reply::ok(tcpReply(20500, 50010)));
    peers[2]->set_default_reply(Reply::ok(tcpReply(40000, 50020)));
    endpoints.erase(endpoints.begin() + 1);

    ASSERT_EQ(collect(), true);
    EXPECT_EQ(serversStats[0].tcpLoadedLatency, 20);
    EXPECT_EQ(serversStats[1].tcpLoadedLatency, 0);
    EXPECT_EQ(serversStats[2].tcpLoadedLatency, 40);
    EXPECT_EQ(peers[1]->request_count(), 0U);
    EXPECT_EQ(phase.tcpLoadedLatency, 7);
}

// The first body starts with complete JSON, but the text after it makes the whole answer
// unreadable. The server after the failed one is not asked.
TEST_F(TcpInfoCollection, AFailedServerEndsTheCollection) {
    struct Case {
        const char* name;
        Reply second;
    };
    const std::vector<Case> cases = {
        {"unreadable body", Reply::ok(R"({"status":"OK"} and more)")},
        {"dropped connection",
         [] {
             Reply r;
             r.drop = true;
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& p : peers) {
            p->set_default_reply(Reply::ok(tcpReply(20500, 50010)));
        }
        peers[1]->set_default_reply(c.second);
        const std::size_t thirdBefore = peers[2]->request_count();
        // Cleared each round, so the 20 checked below comes from this round and not the previous
        // one.
        serversStats[0].tcpLoadedLatency = 0;

        ASSERT_EQ(collect(), false);
        EXPECT_EQ(serversStats[0].tcpLoadedLatency, 20);
        EXPECT_EQ(peers[2]->request_count(), thirdBefore);
        EXPECT_EQ(phase.tcpLoadedLatency, 7);
        EXPECT_EQ(speed.sourcePortRangeMin, 0);
    }
}

// The second server never answers, so the 300 ms limit has to end the run; the first server's
// figures survive it.
TEST_F(TcpInfoCollection, TheTimeLimitEndsAStalledCollection) {
    peers[0]->set_default_reply(Reply::ok(tcpReply(20500, 50010)));
    Reply stall;
    stall.stall = true;
    peers[1]->set_default_reply(stall);

    ASSERT_EQ(collect(300ms), false);
    EXPECT_EQ(serversStats[0].tcpLoadedLatency, 20);
    EXPECT_EQ(peers[2]->request_count(), 0U);
    EXPECT_EQ(phase.tcpLoadedLatency, 7);
}

// Three addresses remain, yet no peer is asked, because the statistics entries drive the requests.
// With nothing to average the figures are -1, and the range keeps its start values, where a
// minimum above the maximum means no ports.
TEST_F(TcpInfoCollection, NoServersGiveNoFiguresAndAnEmptyPortRange) {
    serversStats.clear();
    ASSERT_EQ(collect(), true);
    EXPECT_EQ(phase.tcpPacketLoss, -1);
    EXPECT_EQ(phase.tcpLoadedLatency, -1);
    EXPECT_EQ(phase.tcpLoadedJitter, -1);
    EXPECT_EQ(speed.sourcePortRangeMin, 65535);
    EXPECT_EQ(speed.sourcePortRangeMax, 0);
    for (const auto& p : peers) {
        EXPECT_EQ(p->request_count(), 0U);
    }
}

// The same collection also accepts an upload phase. Loss is still worked out for each server, here
// 2, though the phase has no place for it.
TEST_F(TcpInfoCollection, UploadPhaseHasNoPacketLoss) {
    for (auto& p : peers) {
        p->set_default_reply(Reply::ok(tcpReply(20500, 50010)));
    }
    zelto::pimpl::TestSpeedUpload upload;
    const auto done = zelto_test::run_to_end(
        loop,
        collectServerTcpInfo(&root, serversStats, endpoints, "AbCd1234", speed, upload, 8000ms));
    ASSERT_EQ(done, true);
    EXPECT_EQ(upload.tcpLoadedLatency, 20);
    EXPECT_EQ(upload.tcpLoadedJitter, 3);
    EXPECT_EQ(serversStats[0].tcpPacketLoss, 2);
}

}  // namespace
}  // namespace test_manager::common
