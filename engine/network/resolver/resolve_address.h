// utils::network::resolve_address: turns the host of socket options into the
// one address the connection will use, stored back into the same options.
//
// A host that is an IPv4 or IPv6 literal (without brackets) is taken as it is:
// no lookup, no Resolving event. Any other host is looked up through the
// resolver for the options' family, after on_event(Resolving).
#pragma once

#include "engine/network/socket/socket_options.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"

namespace network {
class HostnameResolver;
}

namespace utils::network {

// Overwrites options.address in every case. Result: Ok with an address, Error
// without one, or the reason that `context` ended the wait with (Interrupted
// when cancelled, Timeout when a caller's time limit cancelled it; a context
// already interrupted ends it at once). A late answer after such an end is
// dropped and never touches the options. Runs on a thread with an event loop;
// `options` must live until the task ends.
utils::async::Task<utils::event_loop::ResumeReason> resolve_address(
    SocketOptions& options, utils::event_loop::AsyncContext& context);

// The same through a given resolver instead of the process-wide one.
utils::async::Task<utils::event_loop::ResumeReason> resolve_address(
    SocketOptions& options, utils::event_loop::AsyncContext& context,
    ::network::HostnameResolver& resolver);

}  // namespace utils::network
