// zelto::TestBitrateSample: one 100 ms tick of a download or upload phase, or
// of one server's share of it; zelto::TestLatencySample: one latency request.
// Both appear in the sample lists of the speed phases and of their per-server
// figures. Members common to all records: engine/api/record/record.h (a view
// never extends the life of what it shows).
#pragma once

#include <cstdint>

#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/test_status_type.h"

namespace zelto {

class ZELTO_EXPORT TestBitrateSample : public Record<TestBitrateSample> {
public:
    using Record::Record;

    // Percent of the configured duration spent in the regular period (at most
    // 100); 0 while in slow start.
    double timeProgressExcludingSlowStart() const;
    // Percent of slow-start period plus duration since the first sample (at most 100).
    double timeProgressIncludingSlowStart() const;
    // Percent of the configured file received (at most 100); 0 in the duration mode.
    double sizeProgressIncludingSlowStart() const;
    bool slowStartPeriod() const;  // the tick lies in the slow-start period
    // Moving bit rate over this sample and up to 20 before it, bit/s.
    double bitrate() const;
    std::uint32_t duration() const;          // ms since the previous tick
    std::uint64_t bytesTransferred() const;  // bytes of that interval
};

class ZELTO_EXPORT TestLatencySample : public Record<TestLatencySample> {
public:
    using Record::Record;

    // TestStatusOk when answered in time, TestStatusTimeout when not completed.
    TestStatusType status() const;
    // Position of the sample in the phase (from 1) as percent of the configured count.
    double progress() const;
    // Request to reply in ms, with its fraction; 0 when not completed.
    double latency() const;
};

extern template class Record<TestBitrateSample>;
extern template class Record<TestLatencySample>;

}  // namespace zelto
