// checkInfrastructure: after a web-service request failed, asks the status
// page whether the service's infrastructure is down. The page answers 200
// with {"alive":<bool>,"messages":{...}} (read by
// network::infra_check::read_response); the InfoInfraCheck record takes
// its verdict and messages. Any other answer leaves the record alone.
#pragma once

#include <cstdint>

#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace zelto::pimpl {
struct InfoInfraCheck;
}

namespace network {

enum class InfraCheckOutcome : std::int32_t {
    Down = 1,       // the status page answered 200 and did not say alive
    Failed = 2,     // any other status or error
    Cancelled = 3,  // the caller's context was cancelled
    Alive = 4,      // the status page answered 200 with "alive": true
};

// What the check needs from the web-service manager.
struct InfraCheckOwner {
    zelto::pimpl::InfoInfraCheck* record = nullptr;  // not owned; changed on Down and Alive
    Url status_url;
    // Bounds the wait for the answer (0: none). A status host that accepts
    // and never answers would otherwise hold the failed request's caller.
    std::int64_t transfer_timeout_ms = 0;
};

// "https://<settings::infra_check_host()>/check.json", built once (while the
// library loads).
const Url& default_infra_check_url();

// One GET of the status URL with default session options but the owner's
// transfer time-out. Failed logs
// "infra check failed, url: {}" at error level on "web-service".
utils::async::Task<InfraCheckOutcome> checkInfrastructure(InfraCheckOwner& owner,
                                                          utils::event_loop::AsyncContext& context);

}  // namespace network
