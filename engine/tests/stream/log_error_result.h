// utils::log_error_result: the stream player's way of turning an outcome that
// may carry an error text into a resume reason.
#pragma once

#include <expected>
#include <string>

#include "engine/runtime/async/resume_reason.h"

namespace utils {

// Ok when `result` holds no error; otherwise logs its text at error level on
// "test_manager.stream" and returns Error (3).
event_loop::ResumeReason log_error_result(const std::expected<void, std::string>& result);

}  // namespace utils
