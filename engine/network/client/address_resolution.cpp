/*
 * Passes a host lookup straight to the resolver and returns its task, adding no coroutine of its
 * own.
 */
#include "engine/network/client/address_resolution.h"

#include "engine/network/resolver/resolve_address.h"

namespace network::http {

utils::async::Task<utils::event_loop::ResumeReason> resolve_host(
    utils::network::SocketOptions& options, utils::event_loop::AsyncContext* context) {
    return utils::network::resolve_address(options, *context);
}

}  // namespace network::http
