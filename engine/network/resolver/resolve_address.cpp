#include "engine/network/resolver/resolve_address.h"

#include "engine/network/resolver/hostname_resolver.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/event_loop/loop_stack.h"

namespace utils::network {

using utils::event_loop::ResumeReason;

utils::async::Task<ResumeReason> resolve_address(SocketOptions& options,
                                                 utils::event_loop::AsyncContext& context) {
    options.address = options.host ? IpAddress::parse(*options.host) : std::nullopt;
    if (options.address) {
        co_return ResumeReason::Ok;
    }
    co_return co_await resolve_address(options, context, ::network::HostnameResolver::instance());
}

utils::async::Task<ResumeReason> resolve_address(SocketOptions& options,
                                                 utils::event_loop::AsyncContext& context,
                                                 ::network::HostnameResolver& resolver) {
    options.address = options.host ? IpAddress::parse(*options.host) : std::nullopt;
    if (options.address) {
        co_return ResumeReason::Ok;
    }
    utils::event_loop::AsyncLatch<ResumeReason> latch(utils::event_loop::current_event_loop(),
                                                      &context);
    options.on_event(EventType::Resolving);
    // Declared after the latch, so it is destroyed (detaching a lookup still
    // pending) before the latch its completion would resume.
    ::network::HostnameResolver::RequestHandle handle;
    resolver.resolve(handle, options.host.value_or(""), options.family,
                     [&options, &latch](std::optional<IpAddress> address) {
                         options.address = address;
                         latch.resume(address ? ResumeReason::Ok : ResumeReason::Error);
                     });
    co_return co_await latch;
}

}  // namespace utils::network
