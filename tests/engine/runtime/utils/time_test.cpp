/*
 * Checks that a date and time is read as UTC to the second and that elapsed times count whole
 * units. The expected instants come from calendar arithmetic in utc(), which does not depend on
 * the time zone of the process, so they hold while one test changes TZ. That test has to put TZ
 * back, or later tests in the same process would run in the last zone it set.
 */
#include "engine/runtime/utils/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

sys_seconds utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(ParseUtcTime, ReadsDateAndTimeAsUtc) {
    struct Case {
        std::string text;
        std::optional<sys_seconds> expected;  // none: the parse fails
    };
    const std::vector<Case> cases = {
        {"2024-05-01 14:03:07", utc(2024, 5, 1, 14, 3, 7)},
        {"1970-01-01 00:00:00", sys_seconds{}},
        {"2024-02-29 23:59:59", utc(2024, 2, 29, 23, 59, 59)},
        {"1969-12-31 23:59:59", sys_seconds{seconds{-1}}},
        // What follows the seconds is ignored.
        {"2024-05-01 14:03:07.123Z", utc(2024, 5, 1, 14, 3, 7)},
        {"2024-05-01T14:03:07", std::nullopt},
        {"2024-05-01", std::nullopt},
        {"2024-13-01 00:00:00", std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = utils::parse_utc_time(c.text);
        if (c.expected) {
            ASSERT_TRUE(parsed.has_value()) << parsed.error();
            EXPECT_EQ(*parsed, *c.expected);
        } else {
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error(), "Failed to parse time " + c.text);
        }
    }
}

TEST(ParseUtcTime, IgnoresTheProcessTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the pointer from getenv. The pointer's
    // null test still tells an unset TZ from an empty one.
    const std::string restore = saved ? saved : "";
    for (const char* zone : {"America/New_York", "Asia/Kolkata", "UTC"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(utils::parse_utc_time("2024-07-01 12:00:00").value(), utc(2024, 7, 1, 12, 0, 0));
    }
    saved ? setenv("TZ", restore.c_str(), 1) : unsetenv("TZ");
    tzset();
}

TEST(ElapsedTime, CountsWholeUnitsSinceStart) {
    // A start 1500 ms in the past gives a known lower bound without sleeping.
    const auto start = steady_clock::now() - milliseconds(1500);
    const std::int64_t micros = utils::elapsed_microseconds(start);
    const std::int64_t millis = utils::elapsed_milliseconds(start);
    EXPECT_GE(micros, 1'500'000);
    EXPECT_GE(millis, 1500);
    // This second reading is taken after millis, so it bounds it from above however slow the
    // machine is.
    EXPECT_LE(millis, utils::elapsed_microseconds(start) / 1000);
}

}  // namespace
