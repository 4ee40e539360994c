// Drives a test loop until a task has produced its value.
#pragma once

#include <chrono>
#include <optional>
#include <utility>

#include "engine/runtime/async/task.h"
#include "support/test_loop.h"

namespace zelto_test {

template <typename T>
utils::async::Task<void> keep_result(utils::async::Task<T> task, std::optional<T>& out) {
    out.emplace(co_await task);
}

// The task's value, or none when the deadline passed first.
template <typename T>
std::optional<T> run_to_end(TestLoop& loop, utils::async::Task<T> task,
                            std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
    std::optional<T> out;
    utils::async::Task<void> keeper = keep_result(std::move(task), out);
    loop.run_until([&] { return out.has_value(); }, deadline);
    return out;
}

}  // namespace zelto_test
