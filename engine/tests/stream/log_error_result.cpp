/*
 * Turns a result into a resume reason; the error text is passed as an argument, so braces in it
 * are not parsed.
 */
#include "engine/tests/stream/log_error_result.h"

#include "engine/runtime/logging/engine_loggers.h"

namespace utils {

event_loop::ResumeReason log_error_result(const std::expected<void, std::string>& result) {
    if (result) {
        return event_loop::ResumeReason::Ok;
    }
    logging::loggers::test_manager_stream()->error("{}", result.error());
    return event_loop::ResumeReason::Error;
}

}  // namespace utils
