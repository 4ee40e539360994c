#include "engine/web_service/requests/save_result_reply_rows.h"

#include <ctime>
#include <string>

namespace web_service::save_result {

std::optional<std::int64_t> parse_date_time(std::string_view text) {
    const std::string terminated(text);
    std::tm broken_down{};
    // strptime: a blank in the pattern matches any run of white space, none
    // included, which is what the blanks after the T need.
    if (strptime(terminated.c_str(), "%Y-%m-%dT %H:%M:%S", &broken_down) == nullptr) {
        return std::nullopt;
    }
    broken_down.tm_isdst = 0;
    // mktime gives -1 both for failure and for 1969-12-31 23:59:59 local; the
    // day of the year it fills in on success tells them apart.
    broken_down.tm_yday = -1;
    const std::time_t seconds = std::mktime(&broken_down);
    if (seconds == static_cast<std::time_t>(-1) && broken_down.tm_yday == -1) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

std::uint64_t last_update_from_date(std::string_view text) {
    const auto seconds = parse_date_time(text);
    if (!seconds || *seconds < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(*seconds);
}

zelto::pimpl::TestResultRecord record_from_entry(const RecordEntry& entry) {
    zelto::pimpl::TestResultRecord row;
    row.lastUpdate = last_update_from_date(entry.date);
    row.isp = entry.isp;
    row.value = entry.value;
    return row;
}

zelto::pimpl::TestResultStat stat_from_entry(const Stats& entry) {
    zelto::pimpl::TestResultStat row;
    row.lastUpdate = last_update_from_date(entry.updateDate);
    row.samples = entry.samples;
    row.isp = entry.isp;
    row.ispColor = entry.ispColor;
    row.scoreAverage = entry.scoreAvg.value_or(0);
    row.downloadAverage = entry.downloadAvg.value_or(0);
    row.uploadAverage = entry.uploadAvg.value_or(0);
    row.browseAverage = entry.browsePrAvg.value_or(0.0f);
    row.streamAverage = entry.streamPrAvg.value_or(0.0f);
    return row;
}

std::vector<zelto::pimpl::TestResultStat> stats_from_entries(const std::vector<Stats>& entries) {
    std::vector<zelto::pimpl::TestResultStat> rows;
    rows.reserve(entries.size());
    for (const auto& entry : entries) {
        rows.push_back(stat_from_entry(entry));
    }
    return rows;
}

}  // namespace web_service::save_result
