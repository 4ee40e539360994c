// The engine location as the netInfo replies set it, and the tick count of
// its timestamp.
#include "engine/web_service/location/geoip_location.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/logging/engine_loggers.h"
#include "support/logger_lines.h"
#include "support/event_recorder.h"

namespace {

using zelto::LocationType;

// Ticks are 100 nanoseconds long, so a second has ten million.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;

// The count is unsigned, so a time before 1970 is held at 0; one second earlier would otherwise
// wrap round to a huge value. A full day gives 864,000,000,000.
TEST(LocationTicksTest, CountsHundredNanosecondUnitsSince1970) {
    using namespace std::chrono;
    EXPECT_EQ(location::location_ticks(system_clock::time_point{}), 0u);
    EXPECT_EQ(location::location_ticks(system_clock::time_point{hours(24)}),
              86400 * kTicksPerSecond);
    EXPECT_EQ(location::location_ticks(system_clock::time_point{-seconds(1)}), 0u);
}

// Latitude decides whether the reply has a position at all: without it, geoIp stays unset and a
// longitude passed in is ignored. With a latitude alone, longitude becomes 0.
web_service::net_info::Response reply(std::string date_time, std::optional<double> latitude,
                                      std::optional<double> longitude = std::nullopt) {
    web_service::net_info::Response reply;
    reply.dateTime = std::move(date_time);
    if (latitude) {
        web_service::GeoIp geo_ip;
        geo_ip.latitude = *latitude;
        geo_ip.longitude = longitude.value_or(0);
        geo_ip.countryCode = "FR";
        reply.geoIp = std::move(geo_ip);
    }
    return reply;
}

// A location at 42 ticks, 1.5, -2.5, GeoIP, and what its refresh emits and logs.
struct Scene {
    // Nonzero coordinates and a type other than None make a kept value distinguishable from a
    // reset one.
    Scene() {
        location.emplace();
        location->timestamp = 42;
        location->latitude = 1.5;
        location->longitude = -2.5;
        location->type = LocationType::GeoIp;
    }

    std::optional<zelto::pimpl::Location> location;
    event::EventManager events;
    // Must be declared after events, since it is built from it; being destroyed first, it also
    // does not outlive the manager it listens to.
    zelto_test::EventRecorder recorder{events};
    zelto_test::LoggerLines log{logging::loggers::net_info_manager()};
};

// Inherits the scene so that tests can use its members by name. The table test below builds its
// own Scene per case instead, because each row has to begin at the start values.
class NetInfoLocationTest : public testing::Test, protected Scene {};

// Time and position are handled separately: a bad date keeps the old timestamp but still lets the
// position through, and a missing position changes the type but still lets the time through. Even
// when both are missing, the type changes and one event goes out.
TEST(NetInfoLocationTableTest, EveryReplyUpdatesTheLocationAndEmitsOnce) {
    struct Case {
        const char* name;
        web_service::net_info::Response reply;
        zelto::pimpl::Location expected;  // from the start value 42, 1.5, -2.5, GeoIp
        std::vector<std::string> lines;
    };
    const auto at = [](std::uint64_t timestamp, double latitude, double longitude,
                       LocationType type) {
        zelto::pimpl::Location expected;
        expected.timestamp = timestamp;
        expected.latitude = latitude;
        expected.longitude = longitude;
        expected.type = type;
        return expected;
    };
    // 1704067200 is midnight UTC on 1 January 2024 in Unix seconds, so the reply's date, which
    // names no zone, has to be read as UTC.
    const std::uint64_t new_year_2024 = 1704067200 * kTicksPerSecond;
    const Case cases[] = {
        {"position",
         reply("2024-01-01 00:00:00", 48.85, 2.35),
         at(new_year_2024, 48.85, 2.35, LocationType::GeoIp),
         {"[debug] start update location"}},
        {"no position: type 3000, coordinates kept",
         reply("2024-01-01 00:00:00", std::nullopt),
         at(new_year_2024, 1.5, -2.5, LocationType::None),
         {"[debug] Location can't retrieved"}},
        {"a date that does not parse keeps the time",
         reply("yesterday", 48.85, 2.35),
         at(42, 48.85, 2.35, LocationType::GeoIp),
         {"[error] Failed to parse time yesterday", "[debug] start update location"}},
        {"no date and no position",
         reply("", std::nullopt),
         at(42, 1.5, -2.5, LocationType::None),
         {"[error] Failed to parse time ", "[debug] Location can't retrieved"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene fresh;
        location::refresh_from_net_info(fresh.location, c.reply, fresh.events);
        ASSERT_TRUE(fresh.location);
        EXPECT_EQ(*fresh.location, c.expected);
        EXPECT_EQ(fresh.recorder.ids, std::vector<int>{24000});
        EXPECT_EQ(fresh.log.lines(), c.lines);
    }
}

// Starts with no location at all: the refresh has to create one before filling it in, and
// announces it with the same event as an update.
TEST_F(NetInfoLocationTest, AMissingLocationIsMadePresent) {
    location.reset();
    location::refresh_from_net_info(location, reply("1970-01-02 00:00:00", 10, 20), events);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->timestamp, 86400 * kTicksPerSecond);
    EXPECT_EQ(location->type, LocationType::GeoIp);
    EXPECT_EQ(recorder.ids, std::vector<int>{24000});
}

// Each call overwrites the fields and emits its own event, with no merging of the two. The second
// date is one second later, so its timestamp is 1704067201 s in ticks.
TEST_F(NetInfoLocationTest, TheLaterOfTwoRepliesStays) {
    location::refresh_from_net_info(location, reply("2024-01-01 00:00:00", 48.85, 2.35), events);
    location::refresh_from_net_info(location, reply("2024-01-01 00:00:01", 45.75, 4.85), events);
    EXPECT_EQ(location->latitude, 45.75);
    EXPECT_EQ(location->longitude, 4.85);
    EXPECT_EQ(location->timestamp, 1704067201 * kTicksPerSecond);
    EXPECT_EQ(recorder.ids, (std::vector<int>{24000, 24000}));
}

}  // namespace
