/*
 * Picks the error for a request that found no token, testing the status before the infrastructure
 * record, so a cancelled exchange is reported as cancelled even when the infrastructure is down.
 */
#include "engine/web_service/authentication/authentication_error.h"

#include "engine/api/info/info_data.h"
#include "engine/runtime/events/event_rows.h"

namespace web_service {

Error authentication_error(authentication::AuthenticationStatus status,
                           const zelto::pimpl::InfoInfraCheck& infrastructure) {
    if (status == authentication::AuthenticationStatus::Cancelled) {
        return Error(error_category::kCancelled,
                     event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel),
                     "Authentication cancelled");
    }
    // With the infrastructure alive, the missing token is blamed on the credentials rather than on
    // the connection.
    if (infrastructure.alive) {
        return Error(error_category::kForbidden,
                     event::compact_index(zelto::ZeltoEventEngineInvalidToken), "invalid token");
    }
    return Error(error_category::kCommunication,
                 event::compact_index(zelto::ZeltoEventNetworkWsErrorInfraDown), "infra down");
}

}  // namespace web_service
