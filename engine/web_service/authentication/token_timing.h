// The arithmetic of the token's life, in whole seconds since 1970 (UTC):
//
//   now ........ expiration - safety ........ expiration
//                 ^ renewal starts             ^ token dead; a failed renewal
//                   (then every retry            gives up at the first failure
//                    interval)                   at or after this
//
// A stored token is reused at start only while it still covers one retry
// interval plus the safety interval.
//
// Authentications the service refuses (403) in a row: after the n-th, no new
// one before n doubled retry spacings (one, two, four); the
// kRefusedAuthenticationLimit-th ends the attempts for the engine's run.
#pragma once

#include <chrono>
#include <cstdint>

namespace web_service::authentication {

// Spacing of repeated attempts when the service never gave a positive retry
// interval (no token yet, or a zero in its reply).
inline constexpr std::int64_t kFallbackRetrySeconds = 30;

// Refused authentications in a row after which the engine asks no more.
inline constexpr int kRefusedAuthenticationLimit = 4;

// Seconds since 1970 on the system clock, truncated.
std::int64_t system_seconds();

// expiration - (now + retry + safety) >= 0.
bool stored_token_reusable(std::int64_t expiration, std::int64_t retry_interval,
                           std::int64_t safety_interval, std::int64_t now);

// (expiration - now - safety) seconds, in milliseconds; 0 when already due.
std::chrono::milliseconds renewal_delay(std::int64_t expiration, std::int64_t safety_interval,
                                        std::int64_t now);

// The retry interval, or kFallbackRetrySeconds when it is not positive.
std::int64_t retry_spacing(std::int64_t retry_interval);

// The wait after the `refusals`-th refused authentication in a row (from 1):
// retry_spacing doubled refusals - 1 times.
std::int64_t refusal_pause(std::int64_t retry_interval, int refusals);

}  // namespace web_service::authentication
