// utils::event_loop::ResumeReason: the outcome of every interruptible wait.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace utils::event_loop {

enum class ResumeReason : std::int32_t {
    Ok = 0,           // the wait ended normally: timer expired, value received, worker finished
    Interrupted = 1,  // an owner cancelled the wait
    Timeout = 2,      // a time limit given to wait_with_timeout ran out
    Error = 3,        // the awaited work failed
    NoResult = 4,     // no outcome was produced (a loop stopped before its task returned)
};

std::string_view to_string(ResumeReason reason);

inline std::ostream& operator<<(std::ostream& out, ResumeReason reason) {
    return out << to_string(reason);
}

}  // namespace utils::event_loop
