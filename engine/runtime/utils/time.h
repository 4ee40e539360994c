// Time helpers: reading the web service's UTC date texts and measuring elapsed
// time on the steady clock.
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

// Whole microseconds from start to now, truncated.
std::int64_t elapsed_microseconds(std::chrono::steady_clock::time_point start);

// Whole milliseconds from start to now: elapsed_microseconds / 1000, truncated.
std::int64_t elapsed_milliseconds(std::chrono::steady_clock::time_point start);

}  // namespace utils
