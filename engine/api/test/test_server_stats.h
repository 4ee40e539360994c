// zelto::TestServerBitrateStats: one measurement server's share of a download
// or upload phase; zelto::TestServerLatencyStats: one server's share of the
// latency phase. The phases list one entry per server of their server list.
// Members common to all records: engine/api/record/record.h (a view never
// extends the life of what it shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/record/record.h"
#include "engine/api/test/test_speed_samples.h"

namespace zelto {

class ZELTO_EXPORT TestServerBitrateStats : public Record<TestServerBitrateStats> {
public:
    using Record::Record;

    InfoServer server() const;               // the server as listed; a view into this record
    const std::string& tag() const;          // empty: the engine writes none
    std::uint64_t bytesTransferred() const;  // bytes of this server's connections
    // Bit rate of this server's regular period, bit/s; 0 while in slow start.
    double averageExcludingSlowStart() const;
    // All of this server's bytes over the time since sampling began, bit/s.
    double averageIncludingSlowStart() const;
    double peak() const;  // best windowed bit rate outside slow start, bit/s
    // Retransmitted segments as a whole percentage of the counted ones, from
    // this server's TCP statistics; -1 when they count no segment.
    double tcpPacketLoss() const;
    // Mean reported "rtt" in whole ms; -1 when none is reported.
    double tcpLoadedLatency() const;
    // Mean reported "rttvar" in whole ms; -1 when none is reported.
    double tcpLoadedJitter() const;
    const std::string& tcpInfo() const;  // empty: the engine writes none
    // One sample per tick from this server's bytes; views die when the list is
    // replaced.
    std::vector<TestBitrateSample> samples() const;
};

class ZELTO_EXPORT TestServerLatencyStats : public Record<TestServerLatencyStats> {
public:
    using Record::Record;

    InfoServer server() const;       // the server as listed; a view into this record
    const std::string& tag() const;  // empty: the engine writes none
    // The phase's figures, copied into the first entry once a sample succeeded.
    double average() const;
    double minimum() const;
    double jitter() const;
    // The first entry also lists every latency sample of the phase.
    std::vector<TestLatencySample> samples() const;
};

extern template class Record<TestServerBitrateStats>;
extern template class Record<TestServerLatencyStats>;

}  // namespace zelto
