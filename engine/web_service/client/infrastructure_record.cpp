/*
 * Holds the two decisions that follow an exchange: a success resets the infrastructure record, and
 * a failure is matched with the outcome of the check to choose the error to report. The second
 * step does not touch the record, so choosing an error never changes what the host reads.
 */
#include "engine/web_service/client/infrastructure_record.h"

#include "engine/api/info/info_data.h"
#include "engine/runtime/events/event_rows.h"

namespace web_service {

void mark_infrastructure_alive(zelto::pimpl::InfoInfraCheck& record) {
    if (!record.alive) {
        record.alive = true;
        record.messages.clear();
    }
}

Error to_request_result(network::InfraCheckOutcome outcome, Error exchange_error) {
    switch (outcome) {
        case network::InfraCheckOutcome::Down:
            return Error(error_category::kCommunication,
                         event::compact_index(zelto::ZeltoEventNetworkWsErrorInfraDown),
                         "infra down");
        case network::InfraCheckOutcome::Cancelled:
            return Error(error_category::kCancelled,
                         event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel), "cancelled");
        // Every other outcome keeps the original error, so its category, event and text still tell
        // why the exchange failed.
        default:
            return exchange_error;
    }
}

}  // namespace web_service
