#include "engine/network/resolver/resolve_address.h"

#include "engine/network/resolver/hostname_resolver.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/event_loop/loop_stack.h"

namespace utils::network {

using utils::event_loop::ResumeReason;

namespace {

// An address literal in the host, kept only when the options' family allows
// it: a request limited to IPv6 must not reach an IPv4 literal, and the other
// way round (Any takes either; a value naming no family means IPv6).
std::optional<IpAddress> literal_address(const SocketOptions& options) {
    std::optional<IpAddress> address =
        options.host ? IpAddress::parse(*options.host) : std::nullopt;
    if (!address || options.family == AddressFamily::Any) {
        return address;
    }
    const AddressFamily wanted =
        options.family == AddressFamily::IPv4 ? AddressFamily::IPv4 : AddressFamily::IPv6;
    return address->family() == wanted ? address : std::nullopt;
}

bool is_literal(const SocketOptions& options) {
    return options.host && IpAddress::parse(*options.host).has_value();
}

}  // namespace

utils::async::Task<ResumeReason> resolve_address(SocketOptions& options,
                                                 utils::event_loop::AsyncContext& context) {
    if (is_literal(options)) {
        options.address = literal_address(options);
        co_return options.address ? ResumeReason::Ok : ResumeReason::Error;
    }
    co_return co_await resolve_address(options, context, ::network::HostnameResolver::instance());
}

utils::async::Task<ResumeReason> resolve_address(SocketOptions& options,
                                                 utils::event_loop::AsyncContext& context,
                                                 ::network::HostnameResolver& resolver) {
    if (is_literal(options)) {
        options.address = literal_address(options);
        co_return options.address ? ResumeReason::Ok : ResumeReason::Error;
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
