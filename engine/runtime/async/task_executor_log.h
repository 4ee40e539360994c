// The "task executor" logger: exceptions caught around executed tasks (a
// loop's main task, a worker thread's entry) are logged there at critical
// level as "caught exception: {}".
#pragma once

#include <exception>
#include <string>

#include "engine/runtime/logging/named_logger.h"

namespace utils::async {

logging::NamedLogger& task_executor_logger();

// The text of an exception: what() for the standard family, otherwise
// "unknown exception".
std::string exception_text(const std::exception_ptr& exception);

// Writes "caught exception: " and the exception's text at critical level.
void log_caught_exception(const std::exception_ptr& exception);

}  // namespace utils::async
