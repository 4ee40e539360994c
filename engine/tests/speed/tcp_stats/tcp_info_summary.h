// test_manager::common::TcpInfoSummary: TCP statistics summed up over the
// connections of one server or of a whole transfer phase, and the three
// figures drawn from it (packet loss, loaded latency, loaded jitter).
//
// Only connections that received more segments than they sent count for the
// packet loss (the phase's receiving side); only connections with an rtt
// count for latency and jitter.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/api/test/test_speed_data.h"
#include "engine/tests/speed/tcp_stats/tcp_info.h"

namespace test_manager::common {

struct TcpInfoSummary {
    std::uint64_t lossSegments = 0;  // segs_in of the counted connections
    std::uint64_t retransmissions = 0;
    std::uint64_t rttSum = 0;  // microseconds
    std::uint64_t rttvarSum = 0;
    std::uint64_t rttCount = 0;
    // Port range of the client's connections; an empty summary holds the
    // inverted range 65535..0, so that any port seen narrows it.
    std::uint16_t minPort = 65535;
    std::uint16_t maxPort = 0;

    // Adds another summary's sums and widens the port range by its range.
    void add(const TcpInfoSummary& other);

    friend bool operator==(const TcpInfoSummary&, const TcpInfoSummary&) = default;
};

TcpInfoSummary summarize(const std::vector<TcpInfo>& values);

// Whole figures, computed in integers with each division rounding down;
// -1 when the summary has nothing to compute them from.
double packetLoss(const TcpInfoSummary& summary);     // percent
double loadedLatency(const TcpInfoSummary& summary);  // ms
double loadedJitter(const TcpInfoSummary& summary);   // ms

// Widens the test's source port range by the phase's. A range that is not
// set yet (0) takes the phase's values, so a first phase that saw no port
// leaves 65535..0 behind.
void widenPortRange(zelto::pimpl::TestSpeed& speed, const TcpInfoSummary& phase);

}  // namespace test_manager::common
