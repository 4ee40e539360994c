/*
 * Turns a wait's outcome into a fixed name backed by a string literal, so the returned view never
 * dangles.
 */
#include "engine/runtime/async/resume_reason.h"

namespace utils::event_loop {

std::string_view to_string(ResumeReason reason) {
    switch (reason) {
        case ResumeReason::Ok:
            return "Ok";
        case ResumeReason::Interrupted:
            return "Interrupted";
        case ResumeReason::Timeout:
            return "Timeout";
        case ResumeReason::Error:
            return "Error";
        case ResumeReason::NoResult:
            return "NoResult";
    }
    // Reached only by a number without an enumerator, such as 7 cast to ResumeReason.
    return "unknown";
}

}  // namespace utils::event_loop
