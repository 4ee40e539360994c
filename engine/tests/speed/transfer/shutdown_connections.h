// The bounded close of a task's kept connections when a transfer ends.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network {
class SocketFactory;
}

namespace test_manager::common {

inline constexpr std::chrono::milliseconds kShutdownLimit{5000};

// Shuts down every connection pooled in `factory`, in pool order, in
// direction `how` (1 sending, 2 both) and waits for each peer to close.
// 0 when all are closed, 1 when a close was interrupted (also when the
// limit of 5000 ms in all ran out). Runs on the task's loop.
utils::async::Task<std::int32_t> shutdown_connections(network::SocketFactory& factory, int how,
                                                      utils::event_loop::AsyncContext* context);

}  // namespace test_manager::common
