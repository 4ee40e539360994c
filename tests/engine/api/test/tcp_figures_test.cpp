// TCP figures of a phase: the sums over a server's statistics, the three
// figures with their -1 markers, and the port range of the speed part.
#include "engine/api/test/tcp_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace pimpl = zelto::pimpl;

TEST(TcpFiguresTest, TallyOfOneServersEntries) {
    const std::vector<pimpl::TcpStatsEntry> entries = {
        {.segsIn = 1000,
         .segsOut = 10,
         .totalRetrans = 7,
         .rtt = 20000,
         .rttvar = 3000,
         .remotePort = 50001},
        // Sent more than it received: not part of the loss; no rtt: not part
        // of latency and jitter; port 0: no port.
        {.segsIn = 10,
         .segsOut = 1000,
         .totalRetrans = 99,
         .rtt = 0,
         .rttvar = 500,
         .remotePort = 0},
        {.segsIn = 500,
         .segsOut = 400,
         .totalRetrans = 3,
         .rtt = 41000,
         .rttvar = 5000,
         .remotePort = 49999},
    };
    const auto tally = pimpl::tally_tcp_entries(entries);
    EXPECT_EQ(tally.segments, 1500u);
    EXPECT_EQ(tally.retransmits, 10u);
    EXPECT_EQ(tally.rttSum, 61000u);
    EXPECT_EQ(tally.rttvarSum, 8000u);
    EXPECT_EQ(tally.rttCount, 2u);
    EXPECT_EQ(tally.lowestPort, 49999);
    EXPECT_EQ(tally.highestPort, 50001);

    pimpl::TcpTally phase;
    phase.add(tally);
    phase.add(pimpl::tally_tcp_entries({{.segsIn = 5, .rtt = 1000, .remotePort = 40000}}));
    EXPECT_EQ(phase.segments, 1505u);
    EXPECT_EQ(phase.rttCount, 3u);
    EXPECT_EQ(phase.lowestPort, 40000);
    EXPECT_EQ(phase.highestPort, 50001);
}

TEST(TcpFiguresTest, FiguresAreWholeNumbersOrMinusOne) {
    struct Case {
        std::uint64_t segments, retransmits, rtt_sum, rttvar_sum, rtt_count;
        double loss, latency, jitter;
    };
    const Case cases[] = {
        {3, 1, 61000, 8000, 2, 33, 30, 4},  // 3333 / 100; 30500 µs; 4000 µs
        {3, 2, 1999, 999, 1, 66, 1, 0},     // truncated, never rounded
        {5, 0, 1000, 0, 1, 0, 1, 0},       {0, 0, 0, 0, 0, -1, -1, -1},  // nothing counted
        {100, 100, 0, 0, 0, 100, -1, -1},
    };
    for (const auto& c : cases) {
        pimpl::TcpTally tally;
        tally.segments = c.segments;
        tally.retransmits = c.retransmits;
        tally.rttSum = c.rtt_sum;
        tally.rttvarSum = c.rttvar_sum;
        tally.rttCount = c.rtt_count;
        SCOPED_TRACE(c.segments);
        EXPECT_EQ(pimpl::tcp_packet_loss(tally), c.loss);
        EXPECT_EQ(pimpl::tcp_loaded_latency(tally), c.latency);
        EXPECT_EQ(pimpl::tcp_loaded_jitter(tally), c.jitter);
    }
}

TEST(TcpFiguresTest, AServerWithoutRttGetsMinusOne) {
    pimpl::TestServerBitrateStats server;
    pimpl::record_tcp_figures(server, pimpl::tally_tcp_entries({{.segsIn = 9, .segsOut = 1}}));
    EXPECT_EQ(server.tcpPacketLoss, 0);
    EXPECT_EQ(server.tcpLoadedLatency, -1);
    EXPECT_EQ(server.tcpLoadedJitter, -1);
}

TEST(TcpFiguresTest, PortRangeWidens) {
    struct Case {
        std::uint16_t min, max, lowest, highest, new_min, new_max;
    };
    const Case cases[] = {
        {0, 0, 50000, 50010, 50000, 50010},          // first phase
        {49000, 50005, 50000, 50010, 49000, 50010},  // a lower minimum stays
        {51000, 51000, 50000, 50010, 50000, 51000},  // a higher one gives way
        {50000, 50010, 0, 0, 50000, 50010},          // a phase without ports changes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.min);
        pimpl::TestSpeed speed;
        speed.sourcePortRangeMin = c.min;
        speed.sourcePortRangeMax = c.max;
        pimpl::TcpTally phase;
        phase.lowestPort = c.lowest;
        phase.highestPort = c.highest;
        pimpl::widen_port_range(speed, phase);
        EXPECT_EQ(speed.sourcePortRangeMin, c.new_min);
        EXPECT_EQ(speed.sourcePortRangeMax, c.new_max);
    }
}

}  // namespace
