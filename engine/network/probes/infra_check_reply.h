// Reading the answer of the infrastructure status page, which the network
// client's checkInfrastructure asks after a failed web-service exchange. The
// page answers plain JSON (no envelope):
//
//   {"alive":false,"messages":{"en":"maintenance until 14:00"}}
//
// "alive" is required; "messages" may be absent.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/network/probes/infra_check.h"

namespace network::infra_check {

// The page's answer. One that does not read (not JSON, text after the value,
// no "alive", a message that is not text) logs "infra response
// deserialization failed: {}" at error level on "web-service" and gives
// alive false without messages: a status page that answers at all but says
// nothing readable is taken as reporting an outage.
Response read_response(std::string_view body);

// The messages of read_response; none when absent or unreadable.
std::map<std::string, std::string> read_messages(std::string_view body);

}  // namespace network::infra_check
