// zelto::Test: the run in progress, as the engine keeps it while a test series
// runs. Engine::test() is a read-only view on the engine's own record, which
// the engine replaces at the start of every run (with the parts of the run's
// test type) and otherwise changes in place on its loop thread; read it inside
// the event callbacks and keep copy() of what must last beyond the event.
// Members common to all records: engine/api/record/record.h (a view never
// extends the life of what it shows).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/api/event_type.h"
#include "engine/api/export.h"
#include "engine/api/record/record.h"
#include "engine/api/test/test_browse.h"
#include "engine/api/test/test_isp_api.h"
#include "engine/api/test/test_speed.h"
#include "engine/api/test/test_stream.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_status_type.h"

namespace zelto {

class ZELTO_EXPORT Test : public Record<Test> {
public:
    using Record::Record;

    // True while the run executes its steps; false while the engine waits
    // between runs and after the last one.
    bool running() const;
    // While waiting for the next run: the ms left, refreshed every 500 ms.
    std::uint32_t timeBeforeNextTest() const;
    // Public code of the start event of the step now executing.
    EventType step() const;
    bool interrupted() const;  // the run has been interrupted
    // Public code of the event that first interrupted the run.
    EventType interruptEvent() const;
    // Public code of the step that was running then (ZeltoEventTestCheckForNextTest
    // when it came between runs).
    EventType interruptStep() const;
    // The parts the run's test type calls for: empty otherwise, else views.
    std::optional<TestSpeed> speed() const;
    std::optional<TestBrowse> browse() const;
    std::optional<TestStream> stream() const;
    // TestStatusNone while undisturbed, the interrupting event's run status,
    // or TestStatusOk once the run ended without one.
    TestStatusType globalStatus() const;
    // Bytes moved by all measurements of the run so far.
    std::uint64_t globalBytesTransferred() const;
    // The ISP API part, present once a configuration reply announced one.
    std::optional<TestIspApi> ispApi() const;
    // The configuration this run executes; a view into this record.
    TestConfig config() const;
};

extern template class Record<Test>;

}  // namespace zelto
