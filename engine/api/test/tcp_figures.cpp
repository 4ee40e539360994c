// TCP figures of the download and upload phases.
#include "engine/api/test/tcp_figures.h"

#include <algorithm>

namespace zelto::pimpl {

namespace {

// Turns per-connection TCP statistics into loss, latency and jitter figures and a port range. A
// server's entries are summed into a tally, tallies are added into a phase's total, and the
// figures are derived from the sums at the end. Port 0 means none seen throughout, so it is
// skipped here, and a lowest of 0 is replaced outright because a plain minimum would stay at 0.
void widen(std::uint16_t& lowest, std::uint16_t& highest, std::uint16_t port) {
    if (port == 0) {
        return;
    }
    lowest = lowest == 0 ? port : std::min(lowest, port);
    highest = std::max(highest, port);
}

}  // namespace

// Adds raw sums, so every counted connection weighs the same: one rtt of 10000 plus three of 20000
// give 70000 / 4 = 17500, shown as 17, where the mean of two server means would give 15.
void TcpTally::add(const TcpTally& other) {
    segments += other.segments;
    retransmits += other.retransmits;
    rttSum += other.rttSum;
    rttvarSum += other.rttvarSum;
    rttCount += other.rttCount;
    widen(lowestPort, highestPort, other.lowestPort);
    widen(lowestPort, highestPort, other.highestPort);
}

TcpTally tally_tcp_entries(const std::vector<TcpStatsEntry>& entries) {
    TcpTally tally;
    for (const auto& entry : entries) {
        // Equal counts fail this test too; an entry left out here can still contribute its rtt and
        // port below.
        if (entry.segsIn > entry.segsOut) {
            tally.segments += entry.segsIn;
            tally.retransmits += entry.totalRetrans;
        }
        if (entry.rtt != 0) {
            tally.rttSum += entry.rtt;
            tally.rttvarSum += entry.rttvar;
            ++tally.rttCount;
        }
        widen(tally.lowestPort, tally.highestPort, entry.remotePort);
    }
    return tally;
}

double tcp_packet_loss(const TcpTally& tally) {
    if (tally.segments == 0) {
        return -1;
    }
    // Integer division drops the fraction before the cast: 37 retransmits in 1500 segments give
    // 370000 / 1500 = 246, then 2.
    return static_cast<double>(tally.retransmits * 10000 / tally.segments / 100);
}

double tcp_loaded_latency(const TcpTally& tally) {
    if (tally.rttCount == 0) {
        return -1;
    }
    return static_cast<double>(tally.rttSum / tally.rttCount / 1000);
}

double tcp_loaded_jitter(const TcpTally& tally) {
    if (tally.rttCount == 0) {
        return -1;
    }
    return static_cast<double>(tally.rttvarSum / tally.rttCount / 1000);
}

void record_tcp_figures(TestServerBitrateStats& server, const TcpTally& tally) {
    server.tcpPacketLoss = tcp_packet_loss(tally);
    server.tcpLoadedLatency = tcp_loaded_latency(tally);
    server.tcpLoadedJitter = tcp_loaded_jitter(tally);
}

// Overwrites earlier figures, even with -1, so pass the phase's accumulated tally.
void record_tcp_figures(TestSpeedDownload& phase, const TcpTally& tally) {
    phase.tcpPacketLoss = tcp_packet_loss(tally);
    phase.tcpLoadedLatency = tcp_loaded_latency(tally);
    phase.tcpLoadedJitter = tcp_loaded_jitter(tally);
}

void record_tcp_figures(TestSpeedUpload& phase, const TcpTally& tally) {
    phase.tcpLoadedLatency = tcp_loaded_latency(tally);
    phase.tcpLoadedJitter = tcp_loaded_jitter(tally);
}

void widen_port_range(TestSpeed& speed, const TcpTally& phase) {
    if (phase.lowestPort == 0) {
        return;
    }
    if (speed.sourcePortRangeMin == 0 || speed.sourcePortRangeMin > phase.lowestPort) {
        speed.sourcePortRangeMin = phase.lowestPort;
    }
    speed.sourcePortRangeMax = std::max(speed.sourcePortRangeMax, phase.highestPort);
}

}  // namespace zelto::pimpl
