/*
 * Tries ports one after another with a request to each and strikes those that fail from the
 * prober's open list. The two-target sweep awaits the port sweep per target, which awaits
 * probe_port per port; a cancellation travels up as Interrupted and ends them all. The prober is
 * held by reference across the waits, so it must outlive the sweep.
 */
#include "engine/network/probes/connectivity_sweep.h"

#include <algorithm>
#include <utility>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/socket/socket_factory.h"

namespace network {

using utils::event_loop::ResumeReason;

utils::async::Task<PortOutcome> probe_port(Url url, http::SessionOptions options,
                                           utils::event_loop::AsyncContext& context) {
    // Lives as long as the attempt: its pool, and the connection in it, go
    // with the frame.
    SocketFactory factory;
    // options is this coroutine's own copy, so the pointer to the local factory does not reach the
    // caller's options.
    options.factory = &factory;
    const auto response = co_await http::perform(url, options, &context);
    if (response) {
        co_return true;
    }
    // A cancelled attempt proves nothing about the port; returning false would strike it from the
    // list.
    if (response.error().code == http::ErrorCode::Cancelled) {
        co_return std::unexpected(ResumeReason::Interrupted);
    }
    co_return false;
}

utils::async::Task<ResumeReason> connectivity_probe_port_sweep(ConnectivityProber& prober, Url url,
                                                               std::vector<std::uint16_t> ports) {
    for (const std::uint16_t port : ports) {
        prober.options.port = port;
        const PortOutcome open = co_await probe_port(url, prober.options, *prober.context);
        if (!open) {
            co_return open.error();
        }
        if (!*open) {
            // The port may already be gone, for instance when both targets list it and the first
            // attempt failed.
            if (const auto found = std::ranges::find(prober.openPorts, port);
                found != prober.openPorts.end()) {
                prober.openPorts.erase(found);
            }
        }
    }
    co_return ResumeReason::Ok;
}

utils::async::Task<ResumeReason> connectivity_probe_sweep(ConnectivityProber& prober) {
    const ResumeReason first =
        co_await connectivity_probe_port_sweep(prober, prober.first.url, prober.first.ports);
    if (first == ResumeReason::Interrupted) {
        co_return first;
    }
    co_return co_await connectivity_probe_port_sweep(prober, prober.second.url,
                                                     prober.second.ports);
}

}  // namespace network
