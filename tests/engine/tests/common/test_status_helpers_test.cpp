/*
 * Pins the test status number that a resume reason becomes, with raw integers cast to the enum.
 */
#include "engine/tests/common/test_status_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using utils::event_loop::ResumeReason;

TEST(TestStatusHelpers, StatusFromResumeReason) {
    // 0 to 3 each have their own status; 4, -1 and 99 share 1000.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 1001}, {1, 1010}, {2, 1005}, {3, 1003}, {4, 1000}, {-1, 1000}, {99, 1000},
    };
    for (const auto& [reason, status] : cases) {
        EXPECT_EQ(test_manager::status_from_resume_reason(static_cast<ResumeReason>(reason)),
                  status)
            << reason;
    }
}

}  // namespace
