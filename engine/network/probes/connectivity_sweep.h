// Which ports of a test host answer: the connectivity sweep behind the
// network information's openedPorts.
//
// A prober holds two targets (a URL and the ports to try it on), the list of
// ports found open so far and the session options of its attempts. The sweep
// tries the first target's ports in order, then the second target's, whatever
// the first gave; every port whose attempt fails leaves the open list, which
// keeps its order otherwise. A cancelled attempt ends the sweep at once with
// Interrupted: the ports not tried yet stay in the list, so a caller keeps the
// list only from a sweep that ended with Ok.
//
// One attempt is one GET of the target's URL on the port, under the prober's
// context; any HTTP answer, whatever its status, means the port is open.
// Loop thread only.
#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "engine/network/client/session_options.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"

namespace network {

struct SweepTarget {
    Url url;
    std::vector<std::uint16_t> ports;
};

struct ConnectivityProber {
    SweepTarget first;
    SweepTarget second;
    // The caller fills it with every port it wants measured.
    std::vector<std::uint16_t> openPorts;
    // Family and time limits of the attempts; the sweep sets the port.
    http::SessionOptions options;
    // The attempts wait in it: cancelling it ends the sweep. Must outlive it.
    utils::event_loop::AsyncContext* context = nullptr;
};

// true: an HTTP answer came back; false: no answer (refused, timed out,
// failed); Interrupted: the attempt was cancelled.
using PortOutcome = std::expected<bool, utils::event_loop::ResumeReason>;

// One GET of `url` on `options.port`. The attempt opens a connection of its
// own and closes it afterwards: the connection pools key connections by URL,
// not by port, so a kept-alive connection to another port of the same host
// must never answer for this one.
utils::async::Task<PortOutcome> probe_port(Url url, http::SessionOptions options,
                                           utils::event_loop::AsyncContext& context);

// Tries `ports` on `url` in order: Ok after the last one, or the reason of an
// attempt that had no outcome.
utils::async::Task<utils::event_loop::ResumeReason> connectivity_probe_port_sweep(
    ConnectivityProber& prober, Url url, std::vector<std::uint16_t> ports);

// The first target, then (unless that was cancelled) the second: the second
// one's reason.
utils::async::Task<utils::event_loop::ResumeReason> connectivity_probe_sweep(
    ConnectivityProber& prober);

}  // namespace network
