// zelto::TestResult: one finished test as the engine hands it out: what was
// measured (the speed, browse, stream and ISP API parts its test type ran),
// under which configuration, on which application, device, networks and
// locations, its overall status and timing, and what the web service answered
// when the result was saved (identifier, key, score, sharing links, and the
// statistics and records of the user's country and region).
//
// Engine::lastResult() is a read-only view on the engine's own last result,
// which the next test replaces; the web service's reply completes it in place
// after it is saved. Hosts keep copy() of it. A result's JSON (toJson) is a
// stored format: the desktop program keeps it in its history and rebuilds the
// result with fromJson, which reads any subset of the keys (the others take
// their defaults) and ignores keys it does not know.
//
// Nested getters return views on this record's data: A VIEW NEVER EXTENDS THE
// LIFE OF WHAT IT SHOWS, so a view (and every reference a getter returns)
// must not outlive the result, and views on optional parts and statistics
// rows die when fromJson replaces them. On a copy() or a result read with
// fromJson every nested view is editable: its fromJson changes that part of
// the result. No setters. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/api/export.h"
#include "engine/api/info/device.h"
#include "engine/api/info/environment.h"
#include "engine/api/info/info.h"
#include "engine/api/info/location.h"
#include "engine/api/network/network.h"
#include "engine/api/record/record.h"
#include "engine/api/test/test_browse.h"
#include "engine/api/test/test_isp_api.h"
#include "engine/api/test/test_speed.h"
#include "engine/api/test/test_stream.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_result/test_result_record.h"
#include "engine/api/test_result/test_result_share.h"
#include "engine/api/test_result/test_result_stat.h"
#include "engine/api/test_status_type.h"

namespace zelto {

class ZELTO_EXPORT TestResult : public Record<TestResult> {
public:
    using Record::Record;

    // Identifier and key the web service gave the saved result; 0 and empty
    // until it is saved.
    std::uint64_t resultId() const;
    const std::string& resultKey() const;
    bool interrupted() const;  // the test was interrupted
    // Public code of the event that interrupted the test (ZeltoEventNone if
    // none), and of the step that was running then.
    EventType interruptEvent() const;
    EventType interruptStep() const;
    TestStatusType globalStatus() const;           // overall status of the test
    std::uint64_t globalBytesTransferred() const;  // bytes moved by the whole test
    std::uint64_t score() const;                   // the web service's score; 0 until saved
    const std::string& scenarioMetadata() const;   // the host's text for the series
    const std::string& scenarioRunId() const;      // identifier of the test run
    const std::string& metadata() const;           // metadata text of the web service's reply
    std::uint64_t dateStart() const;               // start, seconds since 1970-01-01 00:00 UTC
    std::uint64_t dateEnd() const;                 // when the result was built, same unit
    // Milliseconds from start to end, measured on the clock (not the
    // difference of the rounded dates).
    std::uint32_t globalTimeElapsed() const;

    InfoApp app() const;
    Device device() const;
    Network networkStart() const;  // the network at the start
    Network networkEnd() const;    // the network at the end
    Network networkBest() const;   // the best network seen during the test
    // Positions at the start and end, and the one the user set; empty when
    // unknown.
    std::optional<Location> locationStart() const;
    std::optional<Location> locationEnd() const;
    std::optional<Location> locationUser() const;
    // Postal address of the location; the web service's reply replaces it.
    std::optional<LocationGeocoding> locationGeocoding() const;
    // Conditions at the start and end, when the configuration asked for them.
    std::optional<Environment> environmentStart() const;
    std::optional<Environment> environmentEnd() const;
    // The parts the test type ran; empty otherwise.
    std::optional<TestSpeed> speed() const;
    std::optional<TestBrowse> browse() const;
    std::optional<TestStream> stream() const;
    std::optional<TestIspApi> ispApi() const;
    // Links of the saved result; empty until the web service sends them.
    std::optional<TestResultShare> share() const;
    // Statistics of the user's country and region, one view per ISP row in
    // list order (a new vector on every call), and the area's record.
    std::vector<TestResultStat> countryStats() const;
    std::optional<TestResultRecord> countryRecord() const;
    std::vector<TestResultStat> localStats() const;
    std::optional<TestResultRecord> localRecord() const;
    // The configuration the test ran with.
    TestConfig config() const;
};

extern template class Record<TestResult>;

}  // namespace zelto
