#include "engine/runtime/async/task_executor_log.h"

#include <stdexcept>

namespace utils::async {

logging::NamedLogger& task_executor_logger() {
    static logging::NamedLogger logger("task executor");
    return logger;
}

std::string exception_text(const std::exception_ptr& exception) {
    if (!exception) {
        return "no exception";
    }
    try {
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
