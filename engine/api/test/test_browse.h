// zelto::TestBrowse: the browsing part of a test (pages loaded one after the
// other in the headless browser); zelto::TestBrowseSample: one page of it.
// Members common to all records: engine/api/record/record.h (a view never
// extends the life of what it shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/test_status_type.h"

namespace zelto {

class ZELTO_EXPORT TestBrowseSample : public Record<TestBrowseSample> {
public:
    using Record::Record;

    // TestStatusNone while the page runs; then ok, aborted (1010), time-out,
    // error or skip.
    TestStatusType status() const;
    // (index + 1) × 100 / pages configured, set when the sample is added (skipped pages too).
    double progress() const;
    const std::string& url() const;              // as configured
    std::uint32_t urlId() const;                 // the page's identifier in the configuration
    std::uint32_t firstContentfulPaint() const;  // ms, as the browser reports it
    std::uint32_t loadingTime() const;           // ms, as the browser reports it
    // On success max(0, 100 − loading time × 100 / page time limit); else 0.
    double performanceRate() const;
    std::uint64_t bytesTransferred() const;  // bytes the page loaded
};

class ZELTO_EXPORT TestBrowse : public Record<TestBrowse> {
public:
    using Record::Record;

    TestStatusType status() const;        // state of the browsing part
    std::uint8_t ipDefaultStack() const;  // IP version (4 or 6) per the web service
    // Progress of the last page added; 100 once the page loop ended.
    double globalProgress() const;
    // During the pause between two pages, the ms left (refreshed every 500 ms); else 0.
    std::uint32_t timeBeforeNextUrl() const;
    std::uint32_t timeElapsed() const;  // loading times of the loaded pages, summed
    // Mean performance rate of the pages that were run; not a number when none
    // was run (null in JSON).
    double performanceRateAverage() const;
    std::uint64_t bytesTransferred() const;  // bytes of the loaded pages, summed
    // One sample per page reached, in configured order; a new vector of views
    // on every call.
    std::vector<TestBrowseSample> samples() const;
};

extern template class Record<TestBrowseSample>;
extern template class Record<TestBrowse>;

}  // namespace zelto
