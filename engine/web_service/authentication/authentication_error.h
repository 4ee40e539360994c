// The error of a request that has no token to send.
#pragma once

#include "engine/web_service/authentication/token_provider.h"
#include "engine/web_service/messages/error.h"

namespace zelto::pimpl {
struct InfoInfraCheck;
}

namespace web_service {

//   status      infrastructure record   error
//   Cancelled   any                     (7, ...WsErrorCancel, "Authentication cancelled")
//   otherwise   alive                   (6, ...EngineInvalidToken, "invalid token")
//   otherwise   not alive               (0, ...WsErrorInfraDown, "infra down")
Error authentication_error(authentication::AuthenticationStatus status,
                           const zelto::pimpl::InfoInfraCheck& infrastructure);

}  // namespace web_service
