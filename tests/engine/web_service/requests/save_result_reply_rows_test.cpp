// The statistics and record entries of a save-result reply as result rows: the
// reply's local date texts read into seconds, and dates that cannot be read or
// lie before 1970 kept at 0 instead of wrapping to the largest unsigned value.
#include "engine/web_service/requests/save_result_reply_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "scoped_time_zone.h"

namespace {

namespace ws = web_service;
namespace save_result = web_service::save_result;

// The zone is set for each case, since the same text gives different seconds in different zones.
// POSIX offsets count westward: JST-9 is nine hours ahead of UTC, so 09:00 there is second 0.
// Midnight of 1 July 2020 under EST5EDT takes the plain five hours, 1593561600 + 18000 =
// 1593579600; the summer offset would give 1593576000.
TEST(SaveResultReplyRowsTest, DatesAreReadAsLocalTimeWithoutSummerTime) {
    const struct {
        const char* zone;
        const char* text;
        // No value means the text was refused. It has to be distinct from -1, which is the correct
        // reading of the last second of 1969.
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"UTC0", "2020-01-01T00:00:00", 1577836800},
        {"UTC0", "2020-01-01T   00:00:00", 1577836800},  // blanks after the T
        {"UTC0", "1970-01-01T00:00:00", 0},
        {"UTC0", "1969-12-31T23:59:59", -1},
        {"JST-9", "1970-01-01T09:00:00", 0},
        {"EST5EDT,M3.2.0,M11.1.0", "2020-07-01T00:00:00", 1593579600},  // no summer hour
        {"UTC0", "2020-01-01 00:00:00", std::nullopt},                  // no T
        {"UTC0", "2020-01-01T00:00", std::nullopt},
        {"UTC0", "", std::nullopt},
        {"UTC0", "yesterday", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " '" + c.text + "'");
        const request_test::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(save_result::parse_date_time(c.text), c.seconds);
    }
}

TEST(SaveResultReplyRowsTest, UnreadableAndEarlyDatesGiveZero) {
    const request_test::ScopedTimeZone zone("UTC0");
    // Two ways to reach 0: the first two texts do not parse, while 23:59:59 parses to -1 and has
    // to be caught by its sign.
    for (const char* text : {"", "not a date", "1969-12-31T23:59:59", "1900-01-01T00:00:00"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(save_result::last_update_from_date(text), 0u);
        ws::RecordEntry entry;
        entry.date = text;
        EXPECT_EQ(save_result::record_from_entry(entry).lastUpdate, 0u);
    }
    // Guards against a conversion that returns 0 for everything.
    EXPECT_EQ(save_result::last_update_from_date("2020-01-01T00:00:00"), 1577836800u);
}

TEST(SaveResultReplyRowsTest, EntriesBecomeReadOnlyRowsInOrder) {
    const request_test::ScopedTimeZone zone("UTC0");
    ws::RecordEntry record;
    record.date = "2020-01-01T00:00:01";
    record.isp = "FastNet";
    record.value = 912.5;
    const auto row = save_result::record_from_entry(record);
    // Compares whole rows, so a member the conversion fills beyond those named here also fails the
    // test.
    EXPECT_EQ(row,
              (zelto::pimpl::TestResultRecord{
                  .lastUpdate = 1577836801, .isp = "FastNet", .value = 912.5, .editable = false}));

    std::vector<ws::Stats> entries(2);
    entries[0].updateDate = "2020-01-01T00:00:00";
    entries[0].samples = 12;
    entries[0].isp = "FastNet";
    entries[0].ispColor = "#ff0000";
    entries[0].scoreAvg = 80;
    entries[0].downloadAvg = 300000;
    // 0.75 has an exact binary form, so it compares equal after a change of floating-point width;
    // 0.1f would not.
    entries[0].streamPrAvg = 0.75f;
    entries[1].isp = "SlowNet";  // every average absent
    const auto rows = save_result::stats_from_entries(entries);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (zelto::pimpl::TestResultStat{.lastUpdate = 1577836800,
                                                     .samples = 12,
                                                     .isp = "FastNet",
                                                     .ispColor = "#ff0000",
                                                     .scoreAverage = 80,
                                                     .downloadAverage = 300000,
                                                     .uploadAverage = 0,
                                                     .browseAverage = 0,
                                                     .streamAverage = 0.75,
                                                     .editable = false}));
    // A default row plus the ISP is the whole expectation: a missing date and missing averages
    // leave the defaults, with nothing marking them as absent.
    zelto::pimpl::TestResultStat slow;
    slow.isp = "SlowNet";
    EXPECT_EQ(rows[1], slow);
}

}  // namespace
