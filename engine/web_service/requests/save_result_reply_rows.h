// The statistics and record entries of a save-result reply turned into the
// rows the last test result keeps (TestResultStat, TestResultRecord). The
// reply's dates are texts "YYYY-MM-DDT hh:mm:ss" (blanks after the T allowed),
// read as local time without daylight saving time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/api/test_result/test_result_record_data.h"
#include "engine/api/test_result/test_result_stat_data.h"
#include "engine/web_service/replies/save_result_reply.h"

namespace web_service::save_result {

// Seconds since 1970 of a reply date, negative before 1970; none when the
// text does not follow the pattern or the calendar cannot hold the date.
std::optional<std::int64_t> parse_date_time(std::string_view text);

// A row's lastUpdate: the date's seconds, or 0 when the date cannot be read or
// lies before 1970 (an unsigned field must not wrap to its largest value).
std::uint64_t last_update_from_date(std::string_view text);

// Absent averages give 0; the rows are not host-editable.
zelto::pimpl::TestResultRecord record_from_entry(const RecordEntry& entry);
zelto::pimpl::TestResultStat stat_from_entry(const Stats& entry);
// Same order and count as the entries.
std::vector<zelto::pimpl::TestResultStat> stats_from_entries(const std::vector<Stats>& entries);

}  // namespace web_service::save_result
