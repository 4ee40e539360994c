// TCP figures of a download or upload phase: what the measurement servers'
// TCP statistics of the phase's connections say about packet loss, loaded
// latency and jitter, per server and for the phase, and the client ports they
// saw.
//
//   tally_tcp_entries        one server's reply (its entries) summed up
//   TcpTally::add            a server's sums added to the phase's
//   tcp_packet_loss, tcp_loaded_latency, tcp_loaded_jitter
//                            the three figures of a tally (-1 when it has no
//                            data for the figure)
//   record_tcp_figures       the figures written into a server entry or a
//                            phase (the upload phase has no packet loss)
//   widen_port_range         the speed part's source port range after a phase
#pragma once

#include <cstdint>
#include <vector>

#include "engine/api/test/test_server_stats_data.h"
#include "engine/api/test/test_speed_data.h"
#include "engine/api/test/test_speed_phases_data.h"

namespace zelto::pimpl {

// One connection of a server's statistics reply ("segs_in", "segs_out",
// "total_retrans", "rtt", "rttvar" in microseconds, "remote_port").
struct TcpStatsEntry {
    std::uint64_t segsIn = 0;
    std::uint64_t segsOut = 0;
    std::uint64_t totalRetrans = 0;
    std::uint64_t rtt = 0;
    std::uint64_t rttvar = 0;
    std::uint16_t remotePort = 0;
};

struct TcpTally {
    // Over the entries that received more segments than they sent.
    std::uint64_t segments = 0;
    std::uint64_t retransmits = 0;
    // Over the entries that report an rtt.
    std::uint64_t rttSum = 0;
    std::uint64_t rttvarSum = 0;
    std::uint64_t rttCount = 0;
    // Lowest and highest non-zero port; 0 when none was seen.
    std::uint16_t lowestPort = 0;
    std::uint16_t highestPort = 0;

    void add(const TcpTally& other);
};

TcpTally tally_tcp_entries(const std::vector<TcpStatsEntry>& entries);

// Whole percentage: (retransmits × 10000 / segments) / 100 in whole numbers;
// -1 without segments.
double tcp_packet_loss(const TcpTally& tally);
// Mean rtt in whole ms; -1 without an rtt.
double tcp_loaded_latency(const TcpTally& tally);
// Mean rttvar in whole ms; -1 without an rtt.
double tcp_loaded_jitter(const TcpTally& tally);

void record_tcp_figures(TestServerBitrateStats& server, const TcpTally& tally);
void record_tcp_figures(TestSpeedDownload& phase, const TcpTally& tally);
void record_tcp_figures(TestSpeedUpload& phase, const TcpTally& tally);

// The minimum becomes the phase's lowest port unless it already holds a
// non-zero port not above it; the maximum becomes the higher of the two. A
// phase that saw no port leaves the range as it is.
void widen_port_range(TestSpeed& speed, const TcpTally& phase);

}  // namespace zelto::pimpl
