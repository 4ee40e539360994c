// zelto::TestSpeed: the speed part of a test: its status, the server pool the
// web service chose, the client's IP version and source ports, and the phases
// the test type runs (download, upload, latency; absent when not run). Members
// common to all records: engine/api/record/record.h (a view never extends the
// life of what it shows).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/api/export.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/record/record.h"
#include "engine/api/test/test_speed_phases.h"
#include "engine/api/test_status_type.h"

namespace zelto {

class ZELTO_EXPORT TestSpeed : public Record<TestSpeed> {
public:
    using Record::Record;

    // TestStatusNone until the part ends, TestStatusOk when it ended normally,
    // the interrupting event's part status otherwise (TestStatusSkip when it
    // never began).
    TestStatusType status() const;
    InfoPool pool() const;                // the pool in use; a view into this record
    std::uint8_t ipDefaultStack() const;  // the client's IP version per the web service
    // Lowest and highest client port that the servers' TCP statistics reported
    // for the run's connections; 0 until known.
    std::uint16_t sourcePortRangeMin() const;
    std::uint16_t sourcePortRangeMax() const;
    // The phases: empty when the test type does not run them, else views.
    std::optional<TestSpeedDownload> download() const;
    std::optional<TestSpeedUpload> upload() const;
    std::optional<TestSpeedLatency> latency() const;
};

extern template class Record<TestSpeed>;

}  // namespace zelto
