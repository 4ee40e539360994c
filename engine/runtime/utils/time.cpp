#include "engine/runtime/utils/time.h"

#include <fmt/format.h>

#include <ctime>
#include <iomanip>
#include <sstream>

namespace utils {

std::expected<std::chrono::system_clock::time_point, std::string> parse_utc_time(
    const std::string& text) {
    std::tm fields{};
    // libstdc++ stops without failing when the text ends early ("2024-05-01"):
    // the seconds, read last, stay at -1 then.
    fields.tm_sec = -1;
    std::istringstream stream(text);
    stream >> std::get_time(&fields, "%Y-%m-%d %H:%M:%S");
    if (stream.fail() || fields.tm_sec < 0) {
        return std::unexpected(fmt::format("Failed to parse time {}", text));
    }
    // Civil date arithmetic instead of mktime/timegm: no time zone, no
    // daylight saving, no dependence on the process's TZ.
    const std::chrono::year_month_day date{
        std::chrono::year{fields.tm_year + 1900},
        std::chrono::month{static_cast<unsigned>(fields.tm_mon + 1)},
        std::chrono::day{static_cast<unsigned>(fields.tm_mday)}};
    const std::chrono::sys_seconds seconds =
        std::chrono::sys_days{date} + std::chrono::hours{fields.tm_hour} +
        std::chrono::minutes{fields.tm_min} + std::chrono::seconds{fields.tm_sec};
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(seconds);
}

std::int64_t elapsed_microseconds(std::chrono::steady_clock::time_point start) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now() - start);
    return nanoseconds.count() / 1000;
}

std::int64_t elapsed_milliseconds(std::chrono::steady_clock::time_point start) {
    return elapsed_microseconds(start) / 1000;
}

}  // namespace utils
