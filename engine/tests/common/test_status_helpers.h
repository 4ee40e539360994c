// The status a measurement sample takes from the way its wait ended. A pure
// function, usable on any thread. (The secure-protocol test sits with the
// URL schemes, in engine/network/url/protocol.h.)
#pragma once

#include "engine/api/test_status_type.h"
#include "engine/runtime/async/resume_reason.h"

namespace test_manager {

// The status of a page or video sample whose wait ended with `reason`: Ok
// gives ok, Interrupted aborted, Timeout timeout, Error error, anything else
// (NoResult included) none.
zelto::TestStatusType status_from_resume_reason(utils::event_loop::ResumeReason reason);

}  // namespace test_manager
