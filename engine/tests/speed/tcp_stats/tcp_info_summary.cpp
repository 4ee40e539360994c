/*
 * Reduces connection records to sums and port bounds, and derives loss, latency and jitter from
 * them. Since sums are kept rather than finished figures, add() can merge servers into a phase
 * total in which each counted connection weighs the same.
 */
#include "engine/tests/speed/tcp_stats/tcp_info_summary.h"

#include <algorithm>

namespace test_manager::common {

void TcpInfoSummary::add(const TcpInfoSummary& other) {
    lossSegments += other.lossSegments;
    retransmissions += other.retransmissions;
    rttSum += other.rttSum;
    rttvarSum += other.rttvarSum;
    rttCount += other.rttCount;
    minPort = std::min(minPort, other.minPort);
    maxPort = std::max(maxPort, other.maxPort);
}

TcpInfoSummary summarize(const std::vector<TcpInfo>& values) {
    TcpInfoSummary summary;
    for (const auto& info : values) {
        if (info.segs_in > info.segs_out) {
            summary.lossSegments += info.segs_in;
            summary.retransmissions += info.total_retrans;
        }
        // A zero rtt drops the rttvar as well, so both averages can share rttCount.
        if (info.rtt != 0) {
            summary.rttSum += info.rtt;
            summary.rttvarSum += info.rttvar;
            ++summary.rttCount;
        }
        // Port 0 would pull the minimum to 0, which widenPortRange reads as not set.
        if (info.remote_port != 0) {
            summary.minPort = std::min(summary.minPort, info.remote_port);
            summary.maxPort = std::max(summary.maxPort, info.remote_port);
        }
    }
    return summary;
}

double packetLoss(const TcpInfoSummary& summary) {
    if (summary.lossSegments == 0) {
        return -1;
    }
    // 3 retransmissions in 200 segments: 30000 / 200 = 150, then / 100 = 1 percent.
    return static_cast<double>(summary.retransmissions * 10000 / summary.lossSegments / 100);
}

double loadedLatency(const TcpInfoSummary& summary) {
    if (summary.rttCount == 0) {
        return -1;
    }
    // Rtts of 20500 and 30400 us average 25450, which gives 25 ms.
    return static_cast<double>(summary.rttSum / summary.rttCount / 1000);
}

double loadedJitter(const TcpInfoSummary& summary) {
    if (summary.rttCount == 0) {
        return -1;
    }
    return static_cast<double>(summary.rttvarSum / summary.rttCount / 1000);
}

// 50010..50020 widened by 50005..50015 gives 50005..50020; a later phase without ports (65535..0)
// changes nothing.
void widenPortRange(zelto::pimpl::TestSpeed& speed, const TcpInfoSummary& phase) {
    speed.sourcePortRangeMin = speed.sourcePortRangeMin == 0
                                   ? phase.minPort
                                   : std::min(speed.sourcePortRangeMin, phase.minPort);
    speed.sourcePortRangeMax = speed.sourcePortRangeMax == 0
                                   ? phase.maxPort
                                   : std::max(speed.sourcePortRangeMax, phase.maxPort);
}

}  // namespace test_manager::common
