// zelto::TestStatusType: how a test run, one of its parts (speed, browse,
// stream) or one of its samples ended. Every status field starts at
// TestStatusNone; an interrupting event gives the run and the running part their
// statuses, and the parts that had not run yet take TestStatusSkip. The numbers
// are a stored contract (record JSON, the C interface); they start at 1000 and
// there is no 1009.
#pragma once

#include <cstdint>

namespace zelto {

enum TestStatusType : std::int32_t {
    TestStatusNone = 1000,            // not finished (still running, or never started)
    TestStatusOk = 1001,              // finished normally
    TestStatusCanceled = 1002,        // stopped on request (host, engine stop, app quit)
    TestStatusError = 1003,           // an error of the engine, the configuration or a stream
    TestStatusFailed = 1004,          // web-service, transfer or stream failure, lost network
    TestStatusTimeout = 1005,         // did not finish within its time limit
    TestStatusNetworkDown = 1006,     // the network became unavailable
    TestStatusNetworkChanged = 1007,  // the network changed under the test
    TestStatusSkip = 1008,            // not run: an earlier part ended the test
    TestStatusAborted = 1010,         // was running when the test was interrupted
    TestStatusFcpTimeout = 1011,      // a page's first contentful paint timed out
    TestStatusDisabled = 1012,        // the browse or stream test was disabled
};

}  // namespace zelto
