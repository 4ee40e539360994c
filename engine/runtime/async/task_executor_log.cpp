/*
 * Turns a captured exception into text by rethrowing it, and writes that text to the task
 * executor's logger.
 */
#include "engine/runtime/async/task_executor_log.h"

#include <stdexcept>

#include "engine/runtime/logging/engine_loggers.h"

namespace utils::async {

logging::NamedLogger& task_executor_logger() {
    return logging::loggers::task_executor();
}

std::string exception_text(const std::exception_ptr& exception) {
    if (!exception) {
        return "no exception";
    }
    try {
        // An exception_ptr shows its type only when rethrown; a thrown int, say, ends in the
        // catch-all branch.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void log_caught_exception(const std::exception_ptr& exception) {
    task_executor_logger()->critical("caught exception: {}", exception_text(exception));
}

}  // namespace utils::async
