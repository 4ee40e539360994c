// The arithmetic of the token's life.
#include "engine/web_service/authentication/token_timing.h"

#include <gtest/gtest.h>

namespace {

using namespace web_service::authentication;

TEST(TokenTiming, AStoredTokenMustCoverRetryAndSafetyIntervals) {
    const std::int64_t now = 1'700'000'000;
    // The limit is inclusive: a retry interval of 30 and a safety interval of 70 need 100 seconds
    // of life left, so 99 is too few.
    EXPECT_TRUE(stored_token_reusable(now + 100, 30, 70, now));
    EXPECT_FALSE(stored_token_reusable(now + 99, 30, 70, now));
    EXPECT_FALSE(stored_token_reusable(0, 0, 0, now));
}

TEST(TokenTiming, RenewalIsDueSafetyIntervalBeforeExpiry) {
    const std::int64_t now = 1'700'000'000;
    EXPECT_EQ(renewal_delay(now + 3600, 300, now), std::chrono::milliseconds(3'300'000));
    EXPECT_EQ(renewal_delay(now + 300, 300, now), std::chrono::milliseconds(0));
    // 10 - 300 is negative, and the delay is clamped to zero, so an overdue renewal is due at
    // once.
    EXPECT_EQ(renewal_delay(now + 10, 300, now), std::chrono::milliseconds(0));
}

TEST(TokenTiming, RetriesAreSpacedByTheRetryIntervalOrTheFallback) {
    EXPECT_EQ(retry_spacing(90), 90);
    EXPECT_EQ(retry_spacing(0), kFallbackRetrySeconds);
    // A negative interval takes the fallback just as zero does.
    EXPECT_EQ(retry_spacing(-5), kFallbackRetrySeconds);
}

}  // namespace
