// What a web-service request needs from the token store, and the vocabulary
// the store and the web-service manager share:
//
//   AuthenticationStatus    why no token was obtained
//   AuthenticationOutcome   one authentication exchange: reply or status
//   RequestFunction         starts one authentication exchange (the manager's
//                           request_authenticate); copied freely
//   TokenProvider           the store's face to the manager
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "engine/runtime/async/task.h"
#include "engine/web_service/replies/authentication_reply.h"

namespace web_service::authentication {

enum class AuthenticationStatus : std::int32_t {
    Ok = 0,         // a token was obtained
    Failed = 1,     // the service refused or could not be reached
    Cancelled = 2,  // the exchange was cancelled
};

using AuthenticationOutcome = std::expected<AuthenticationResult, AuthenticationStatus>;
using RequestFunction = std::function<utils::async::Task<AuthenticationOutcome>()>;
// The token in force (a copy), or why there is none.
using TokenResult = std::expected<std::string, AuthenticationStatus>;

class TokenProvider {
public:
    virtual ~TokenProvider() = default;

    // Reuses the stored token or authenticates with `request`. Returns at
    // once; the work runs in coroutines.
    virtual void start(RequestFunction request) = 0;
    // The service refused an authentication exchange (403); `request` is the
    // exchange to use from now on. How soon, and whether, another one
    // follows is the source's decision.
    virtual void restart(RequestFunction request) = 0;
    // The token for the next request; waits for a running attempt first.
    virtual utils::async::Task<TokenResult> current_token() = 0;
    // The service refused a request that carried `token` (403). A source
    // that renews its token drops a refused token still in force and starts
    // one new attempt; the next current_token waits for it.
    virtual void refused(const std::string& token) { static_cast<void>(token); }
};

}  // namespace web_service::authentication
