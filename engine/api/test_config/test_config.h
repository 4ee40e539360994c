// zelto::TestConfig: one test that a host asks the engine to run: which test,
// how it is paced and repeated, which events interrupt it, whether the
// environment is recorded, the host's metadata, and the settings of its speed,
// browse and stream parts (test_config_speed.h, test_config_browse.h,
// test_config_stream.h). Hosts build configurations with the default
// constructor and the setters and hand them to Engine::startTests, which
// copies them; Test::config and TestResult::config show the engine's own
// (read-only) configurations as views.
//
// Every setting has four members, `threads` as the example:
//   threads()             the value
//   threadsAuto()         the automatic flag: while set, the engine may put
//                         its default or the web service's value in place
//   setThreads(v)         stores v and clears the flag, so the engine keeps v
//   setThreadsAuto(b)     stores the flag alone; setting it again does not
//                         bring the default back
// Setters, the nested part setters and fromJson change only data whose own
// editable flag is set (made by the default constructor, copy() or a
// successful fromJson); on read-only data, such as views of the engine's
// configurations, they do nothing. Setters accept any value: out-of-range
// values are refused by the engine's configuration check before a run, and
// only for settings whose flag is clear. A default configuration has every
// flag set.
//
// Nested getters return views on this record's data: A VIEW NEVER EXTENDS THE
// LIFE OF WHAT IT SHOWS, so a view must not outlive the record it came from.
// Members common to all records: engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/event_type.h"
#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/test_config/test_config_browse.h"
#include "engine/api/test_config/test_config_speed.h"
#include "engine/api/test_config/test_config_stream.h"
#include "engine/api/test_type.h"

namespace zelto {

class ZELTO_EXPORT TestConfig : public Record<TestConfig> {
public:
    using Record::Record;

    // Which test runs (default Full).
    TestType type() const;
    bool typeAuto() const;
    void setType(TestType value);
    void setTypeAuto(bool automatic);

    // Pause after this test before the next one in ms (default 1000).
    std::uint32_t idleTimeBeforeNextTest() const;
    bool idleTimeBeforeNextTestAuto() const;
    void setIdleTimeBeforeNextTest(std::uint32_t value);
    void setIdleTimeBeforeNextTestAuto(bool automatic);

    // Least time between the starts of two tests in ms (default 0).
    std::uint32_t minTimeBetweenTestsStarts() const;
    bool minTimeBetweenTestsStartsAuto() const;
    void setMinTimeBetweenTestsStarts(std::uint32_t value);
    void setMinTimeBetweenTestsStartsAuto(bool automatic);

    // Further runs of this configuration: it runs repeat + 1 times (default 0).
    std::uint16_t repeat() const;
    bool repeatAuto() const;
    void setRepeat(std::uint16_t value);
    void setRepeatAuto(bool automatic);

    // Events that interrupt the running test besides the engine's own
    // (default none); the setter replaces the list.
    const std::vector<EventType>& customInterruptEvents() const;
    bool customInterruptEventsAuto() const;
    void setCustomInterruptEvents(const std::vector<EventType>& value);
    void setCustomInterruptEventsAuto(bool automatic);

    // Whether environment data is collected at the start of the test (default
    // false).
    bool environmentMetadataStart() const;
    bool environmentMetadataStartAuto() const;
    void setEnvironmentMetadataStart(bool value);
    void setEnvironmentMetadataStartAuto(bool automatic);

    // Whether environment data is collected at the end of the test (default
    // false).
    bool environmentMetadataEnd() const;
    bool environmentMetadataEndAuto() const;
    void setEnvironmentMetadataEnd(bool value);
    void setEnvironmentMetadataEndAuto(bool automatic);

    // The host's text for this test: empty, or JSON that may carry the speed
    // test's "extended_parameters" (default empty).
    const std::string& metadata() const;
    bool metadataAuto() const;
    void setMetadata(const std::string& value);
    void setMetadataAuto(bool automatic);

    // Views on the parts inside this record's data.
    TestConfigSpeed speed() const;
    TestConfigBrowse browse() const;
    TestConfigStream stream() const;
    // Replace a part with the argument's data, its editable flags included: a
    // view on read-only data leaves that part read-only here until it is
    // replaced again or fromJson succeeds.
    void setSpeed(const TestConfigSpeed& speed);
    void setBrowse(const TestConfigBrowse& browse);
    void setStream(const TestConfigStream& stream);
};

extern template class Record<TestConfig>;

}  // namespace zelto
