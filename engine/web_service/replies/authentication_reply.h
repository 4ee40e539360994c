// web_service::authentication::AuthenticationResult: the reply to the
// authentication request, the access token and its timing. The token goes into
// every later request body as "token"; its expiry is "now + RemainingTime"
// seconds, renewed SafetyInterval seconds before, retried every RetryInterval
// seconds after a failed renewal.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/web_service/replies/reply_record.h"

namespace web_service::authentication {

struct AuthenticationResult : ReplyRecord {
    std::string dateTime;
    std::string token;
    std::uint32_t remainingTime = 0;   // seconds
    std::uint32_t safetyInterval = 0;  // seconds
    std::uint32_t retryInterval = 0;   // seconds
};

constexpr auto reply_fields(std::type_identity<AuthenticationResult>) {
    using R = AuthenticationResult;
    return std::tuple{
        field("DateTime", &R::dateTime),           field("Token", &R::token),
        field("RemainingTime", &R::remainingTime), field("SafetyInterval", &R::safetyInterval),
        field("RetryInterval", &R::retryInterval),
    };
}

}  // namespace web_service::authentication
