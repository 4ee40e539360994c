// Time helpers: reading the web service's UTC date texts, engine ticks, and
// measuring elapsed time on the steady clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>

namespace utils {

// Reads "YYYY-MM-DD HH:MM:SS" as UTC, whatever the machine's time zone;
// characters after the seconds are ignored. Error: "Failed to parse time <text>".
std::expected<std::chrono::system_clock::time_point, std::string> parse_utc_time(
    const std::string& text);

// Engine ticks: system time in 100-nanosecond units since 1970-01-01 UTC, the
// unit of location timestamps and of a run's start time.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMillisecond = 10'000;

// `time` in ticks (negative before 1970).
inline std::int64_t ticks_since_epoch(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
}

// The current system time in ticks.
inline std::int64_t system_ticks_now() {
    return ticks_since_epoch(std::chrono::system_clock::now());
}

// The current system time in whole seconds since 1970-01-01 UTC.
inline std::int64_t system_seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole microseconds from start to now, truncated.
std::int64_t elapsed_microseconds(std::chrono::steady_clock::time_point start);

// Whole milliseconds from start to now: elapsed_microseconds / 1000, truncated.
std::int64_t elapsed_milliseconds(std::chrono::steady_clock::time_point start);

}  // namespace utils
