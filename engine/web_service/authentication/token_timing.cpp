/*
 * Calculates when a token can be reused, renewed or asked for again; apart from system_seconds,
 * the results depend only on the arguments and constants.
 */
#include "engine/web_service/authentication/token_timing.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/utils/time.h"

namespace web_service::authentication {

std::int64_t system_seconds() {
    return utils::system_seconds_now();
}

bool stored_token_reusable(std::int64_t expiration, std::int64_t retry_interval,
                           std::int64_t safety_interval, std::int64_t now) {
    // With expiration 1000, retry 30 and safety 60, the token is reusable up to 910; at 911 the
    // difference is -1.
    return expiration - (now + retry_interval + safety_interval) >= 0;
}

std::chrono::milliseconds renewal_delay(std::int64_t expiration, std::int64_t safety_interval,
                                        std::int64_t now) {
    return std::chrono::seconds(std::max<std::int64_t>(0, expiration - now - safety_interval));
}

std::int64_t retry_spacing(std::int64_t retry_interval) {
    return retry_interval > 0 ? retry_interval : kFallbackRetrySeconds;
}

std::int64_t refusal_pause(std::int64_t retry_interval, int refusals) {
    std::int64_t pause = retry_spacing(retry_interval);
    // A spacing of 30 gives 30, 60 and 120 for one, two and three refusals; doubling stops at the
    // limit and saturates instead of overflowing.
    for (int i = 1; i < refusals && i < kRefusedAuthenticationLimit; ++i) {
        pause = pause > std::numeric_limits<std::int64_t>::max() / 2
                    ? std::numeric_limits<std::int64_t>::max()
                    : pause * 2;
    }
    return pause;
}

}  // namespace web_service::authentication
