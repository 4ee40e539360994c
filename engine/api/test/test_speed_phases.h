// The three phases of a speed test as the engine fills them while they run:
// zelto::TestSpeedDownload and zelto::TestSpeedUpload (one sample per 100 ms
// tick, averages, peak, TCP figures; upload has no packet loss) and
// zelto::TestSpeedLatency (one sample per request and its statistics). Each
// lists one entry per measurement server. Members common to all records:
// engine/api/record/record.h (a view never extends the life of what it shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/test/test_server_stats.h"
#include "engine/api/test/test_speed_samples.h"

namespace zelto {

class ZELTO_EXPORT TestSpeedDownload : public Record<TestSpeedDownload> {
public:
    using Record::Record;

    std::uint8_t threads() const;  // parallel transfer threads, as configured
    // Length of the regular period so far: ms since the first sample less
    // slowStartDuration().
    std::uint32_t duration() const;
    // ms from the first sample to the first sample outside slow start.
    std::uint32_t slowStartDuration() const;
    std::uint32_t connectionTime() const;  // first connection's connect time, whole ms
    std::uint32_t handshakeTime() const;   // its handshake time, whole ms
    // Bit rate of the regular period, bit/s; 0 while in slow start.
    double averageExcludingSlowStart() const;
    // All bytes of the phase over the ms since sampling began, bit/s.
    double averageIncludingSlowStart() const;
    double peak() const;  // best windowed bit rate outside slow start, bit/s
    // Retransmitted segments as a whole percentage of the counted ones, from
    // the servers' TCP statistics; -1 when they count no segment.
    double tcpPacketLoss() const;
    double tcpLoadedLatency() const;  // mean reported "rtt", whole ms; -1 if none
    double tcpLoadedJitter() const;   // mean reported "rttvar", whole ms; -1 if none
    std::uint64_t bytesTransferred() const;
    // One sample per tick, oldest first; a new vector of views on every call.
    std::vector<TestBitrateSample> samples() const;
    // One entry per server of the phase, in server-list order.
    std::vector<TestServerBitrateStats> serversStats() const;
    // Distinct server identifiers the connections received, in byte order;
    // set when the phase ends.
    const std::vector<std::string>& serverIdentifiers() const;
};

class ZELTO_EXPORT TestSpeedUpload : public Record<TestSpeedUpload> {
public:
    using Record::Record;

    // Current transfer threads: the upload doubles them up to its maximum.
    std::uint8_t threads() const;
    // The other getters mean what they mean for TestSpeedDownload.
    std::uint32_t duration() const;
    std::uint32_t slowStartDuration() const;
    std::uint32_t connectionTime() const;
    std::uint32_t handshakeTime() const;
    double averageExcludingSlowStart() const;
    double averageIncludingSlowStart() const;
    double peak() const;
    double tcpLoadedLatency() const;
    double tcpLoadedJitter() const;
    std::uint64_t bytesTransferred() const;
    std::vector<TestBitrateSample> samples() const;
    std::vector<TestServerBitrateStats> serversStats() const;
    const std::vector<std::string>& serverIdentifiers() const;
};

class ZELTO_EXPORT TestSpeedLatency : public Record<TestSpeedLatency> {
public:
    using Record::Record;

    // Mean latency of the answered samples, ms. With none answered: the
    // configured per-request time-out in ms, or 0 when the phase was
    // interrupted.
    double average() const;
    double minimum() const;  // lowest answered latency, ms
    // Middle answered latency, or the mean of the two middle ones, ms.
    double median() const;
    double jitter() const;  // highest less lowest answered latency, ms
    // One sample per request, in order; a new vector of views on every call.
    std::vector<TestLatencySample> samples() const;
    std::vector<TestServerLatencyStats> serversStats() const;
    const std::vector<std::string>& serverIdentifiers() const;  // as the replies carried them
};

extern template class Record<TestSpeedDownload>;
extern template class Record<TestSpeedUpload>;
extern template class Record<TestSpeedLatency>;

}  // namespace zelto
