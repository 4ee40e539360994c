// zelto::TestStatusType: the status of a test run or of one of its parts
// (speed, browse, stream). Every status field starts at TestStatusNone; an
// interrupting event gives the run and the running part their statuses, and the
// parts that had not run yet take TestStatusSkip.
#pragma once

#include <cstdint>

namespace zelto {

enum TestStatusType : std::int32_t {
    TestStatusNone = 1000,
    TestStatusOk = 1001,
    TestStatusCanceled = 1002,
    TestStatusError = 1003,
    TestStatusFailed = 1004,
    TestStatusTimeout = 1005,
    TestStatusNetworkDown = 1006,
    TestStatusNetworkChanged = 1007,
    TestStatusSkip = 1008,
};

}  // namespace zelto
