// checkInfrastructure: after a web-service request failed, asks the status
// page whether the service's infrastructure is down. A status page that
// answers 200 declares it down: the InfoInfraCheck record turns not alive and
// takes the page's messages (a JSON object of texts).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace zelto::pimpl {
struct InfoInfraCheck;
}

namespace network {

enum class InfraCheckOutcome : std::int32_t {
    Down = 1,       // the status page answered 200
    Failed = 2,     // any other status or error
    Cancelled = 3,  // the caller's context was cancelled
};

// What the check needs from the web-service manager.
struct InfraCheckOwner {
    zelto::pimpl::InfoInfraCheck* record = nullptr;  // not owned; changed only on Down
    Url status_url;
};

// "https://<settings::infra_check_host()>/check.json", built once (while the
// library loads).
const Url& default_infra_check_url();

// One GET of the status URL with default session options. Failed logs
// "infra check failed, url: {}" at error level on "web-service".
utils::async::Task<InfraCheckOutcome> checkInfrastructure(InfraCheckOwner& owner,
                                                          utils::event_loop::AsyncContext& context);

// The status page body as a map of texts. A body that is not a JSON object of
// texts logs "infra response deserialization failed: {}" at error level on
// "web-service" and gives an empty map.
std::map<std::string, std::string> parse_infra_messages(std::string_view body);

}  // namespace network
