// network::connectivity_probe: runs an availability check under a context of
// its own, a child of the caller's, that lives exactly as long as the check.
// Cancelling the caller's context therefore reaches every wait of the check,
// and nothing the check made outlives it.
//
// The check is a callable of the probe's context. The context holds default
// session options, which the check may change for its own requests, and the
// value the caller hands over for the check to keep (a family's probe
// targets, for instance).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/network/client/session_options.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network {

template <class Value>
class ConnectivityProbeContext : public utils::event_loop::AsyncContext {
public:
    ConnectivityProbeContext(utils::event_loop::AsyncContext& parent, Value value)
        : AsyncContext(&parent), value(std::move(value)) {}

    http::SessionOptions options;
    Value value;
};

template <class Value>
using AvailabilityCheck = std::function<utils::async::Task<void>(ConnectivityProbeContext<Value>&)>;

// Completes when the check has completed; the check's exception, if any, is
// rethrown to the awaiter. The child context is destroyed before that.
template <class Value>
utils::async::Task<void> connectivity_probe(utils::event_loop::AsyncContext& parent, Value value,
                                            AvailabilityCheck<Value> check) {
    auto probe = std::make_unique<ConnectivityProbeContext<Value>>(parent, std::move(value));
    std::exception_ptr failure;
    try {
        co_await check(*probe);
    } catch (...) {
        failure = std::current_exception();
    }
    probe.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace network
