// A task awaited in the background of a test while the test drives the loop:
// its value or its exception, and whether it has finished.
#pragma once

#include <exception>
#include <optional>

#include "engine/runtime/async/task.h"

namespace zelto_test {

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

// Awaits `task` into `out`; keep the returned task alive until it finished.
template <typename T>
utils::async::Task<void> collect(utils::async::Task<T> task, Outcome<T>& out) {
    try {
        out.value = co_await task;
    } catch (...) {
        out.error = std::current_exception();
    }
    out.finished = true;
}

}  // namespace zelto_test
