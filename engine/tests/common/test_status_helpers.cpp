/*
 * Translates how a wait ended into a sample's status with a single stateless switch.
 */
#include "engine/tests/common/test_status_helpers.h"

namespace test_manager {

zelto::TestStatusType status_from_resume_reason(utils::event_loop::ResumeReason reason) {
    using utils::event_loop::ResumeReason;
    switch (reason) {
        case ResumeReason::Ok:
            return zelto::TestStatusOk;
        case ResumeReason::Interrupted:
            return zelto::TestStatusAborted;
        case ResumeReason::Timeout:
            return zelto::TestStatusTimeout;
        case ResumeReason::Error:
            return zelto::TestStatusError;
        // A reason added later without its own case also ends here and cannot be told from
        // NoResult.
        default:
            return zelto::TestStatusNone;
    }
}

}  // namespace test_manager
