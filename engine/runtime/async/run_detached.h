// utils::async::run_detached: a wait that nobody keeps a reference to. It
// awaits a task yielding a signed 32-bit number and, when the number is 0,
// cancels a context with ResumeReason::Ok (the network-information component
// uses it to end the waits of its context once its request reports success).
// The coroutine frees itself when the awaited task ends; exceptions of the
// awaited task are swallowed.
#pragma once

#include <cstdint>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace utils::async {

// `context` must outlive the awaited task.
void run_detached(Task<std::int32_t> wait, utils::event_loop::AsyncContext& context);

}  // namespace utils::async
