// The bounded close of a task's kept connections when a transfer ends.
#pragma once

#include <sys/socket.h>

#include <chrono>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"

namespace network {
class SocketFactory;
}

namespace test_manager::common {

inline constexpr std::chrono::milliseconds kShutdownLimit{5000};

// Which side of a connection a shutdown ends, as the socket call takes it.
enum class ShutdownDirection : int {
    Sending = SHUT_WR,  // no more requests: an upload's kept connection
    Both = SHUT_RDWR,   // a download's connection once its reply was read
};

// Shuts down every connection pooled in `factory`, in pool order, in
// direction `how` and waits for each peer to close. Ok when all are closed,
// Interrupted when a close was interrupted (also when the limit of 5000 ms
// in all ran out). Runs on the task's loop.
utils::async::Task<utils::event_loop::ResumeReason> shutdown_connections(
    network::SocketFactory& factory, ShutdownDirection how,
    utils::event_loop::AsyncContext* context);

}  // namespace test_manager::common
