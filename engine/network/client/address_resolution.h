// The client's access to name resolution: an address literal is taken as it
// is; a name goes to the resolver. The result is 0 with the options' address
// set, 3 when no address was found, or the reason that ended the wait.
#pragma once

#include "engine/network/socket/socket_options.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network::http {

utils::async::Task<utils::event_loop::ResumeReason> resolve_host(
    utils::network::SocketOptions& options, utils::event_loop::AsyncContext* context);

}  // namespace network::http
