// The network client's key among a loop's per-loop objects (loop_stack.h),
// drawn while the library loads like the runtime's own keys.
#pragma once

#include <cstdint>

namespace network {

// Drawn on the first call; the load-time set-up makes that call.
std::int32_t network_loop_type_key();

}  // namespace network
