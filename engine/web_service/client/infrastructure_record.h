// The engine's record of the infrastructure check (Info::infraCheck, read by
// the host) as the request pipeline keeps it:
//
//   a failed exchange whose check found the status page reporting an outage
//       -> alive false, the page's messages        (checkInfrastructure)
//   any successful exchange through the manager
//       -> alive true, no messages                 (mark_infrastructure_alive)
#pragma once

#include "engine/network/probes/infrastructure_check.h"
#include "engine/web_service/messages/error.h"

namespace zelto::pimpl {
struct InfoInfraCheck;
}

namespace web_service {

// Sets alive and empties the messages when the record is not alive; leaves an
// alive record as it is.
void mark_infrastructure_alive(zelto::pimpl::InfoInfraCheck& record);

// What a failed exchange reports after the check: (0, InfraDown, "infra
// down") when the page reported an outage, (7, Cancel, "cancelled") when the
// check was cancelled, otherwise the exchange's own error (the page reported
// the infrastructure alive, or could not be reached).
Error to_request_result(network::InfraCheckOutcome outcome, Error exchange_error);

}  // namespace web_service
