// Past results from the history synchronisation's reply, as engine results
// in the history database.
#include "app/stores/result_import.h"

#include <gtest/gtest.h>
#include <time.h>

#include <nlohmann/json.hpp>

#include "app/data_folders/app_paths.h"
#include "app/stores/history_database.h"
#include "support/scoped_env.h"

namespace {

using nlohmann::json;

// Every record carries the speed, streaming and browsing members together and only "Type" varies,
// so a part absent from a converted result is absent because of the type, not for lack of data.
// The extra braces around "WatchedVideos" and "BrowsedUrls" make each an array holding one object;
// with one pair fewer the JSON library would build a plain object.
json serverRecord(const char* type) {
    return {{"Type", type},
            {"Id", 5001},
            {"Key", "k-5001"},
            {"Score", 87},
            {"DateTimeUtc", "2024-01-31 12:00:00"},
            {"AppVersion", "2.15.11.0"},
            {"IpAddress", "203.0.113.7"},
            {"IpReverse", "host.example"},
            {"IspName", "Example ISP"},
            {"NetworkTechno", "FTTH"},
            {"NetworkType", "wifi"},
            {"NetworkController", "wlan0"},
            {"LocationFullAddress", "Rue Exemple, Paris"},
            {"LocationLatitude", 48.85},
            {"LocationLongitude", 2.35},
            {"DownloadPeak", 95.5},
            {"DownloadAvg", 80},
            {"UploadPeak", 40.25},
            {"UploadAvg", 30},
            {"LatencyAvg", 12},
            {"LatencyMin", 9},
            {"LatencyJitter", 2},
            {"PoolName", "Paris"},
            {"StreamPRAvg", 0.9},
            {"WatchedVideos",
             {{{"resolution", 1080},
               {"performanceRate", 0.9},
               {"loadingTime", 300},
               {"bufferingTime", 0}}}},
            {"BrowsePRAvg", 0.8},
            {"BrowsedUrls",
             {{{"url", "https://a.example"}, {"performanceRate", 0.8}, {"loadingTime", 900}}}}};
}

// The type text decides both the numeric config type and which parts exist. A text outside the
// known ones, here "other", is expected to give the same as "full": type 7 with all three parts.
TEST(ResultImport, EachTypeGetsItsOwnParts) {
    const struct {
        const char* type;
        int configType;
        bool speed, stream, browse;
    } cases[] = {
        {"speed", 4, true, false, false},     {"browse", 5, false, false, true},
        {"streaming", 6, false, true, false}, {"full", 7, true, true, true},
        {"other", 7, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto result = app::resultFromServerRecord(serverRecord(c.type));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(static_cast<int>(result->config().type()), c.configType);
        EXPECT_EQ(result->speed().has_value(), c.speed);
        EXPECT_EQ(result->stream().has_value(), c.stream);
        EXPECT_EQ(result->browse().has_value(), c.browse);
        // The record has a score of 87 in every case, yet the result reports it only when there is
        // a speed part; "browse" and "streaming" read 0.
        EXPECT_EQ(result->score(), c.speed ? 87u : 0u);
        EXPECT_EQ(result->resultId(), 5001u);
        EXPECT_EQ(result->resultKey(), "k-5001");
    }
}

TEST(ResultImport, MapsTheServerMembersOntoTheEngineRecord) {
    const auto result = app::resultFromServerRecord(serverRecord("full"));
    ASSERT_TRUE(result.has_value());
    // Rates are a thousand times larger in the engine record than in the reply: 95.5 becomes
    // 95500, 80 becomes 80000 and 40.25 becomes 40250.
    EXPECT_DOUBLE_EQ(result->speed()->download()->peak(), 95500);
    EXPECT_DOUBLE_EQ(result->speed()->download()->averageExcludingSlowStart(), 80000);
    EXPECT_DOUBLE_EQ(result->speed()->upload()->peak(), 40250);
    EXPECT_EQ(result->speed()->pool().name(), "Paris");
    EXPECT_EQ(result->app().appVersion(), "2.15.11.0");
    EXPECT_EQ(result->networkStart().ipV4()->address(), "203.0.113.7");
    EXPECT_EQ(result->networkStart().ipV4()->ispName(), "Example ISP");
    // The text "wifi" arrives as the numeric network type 2001.
    EXPECT_EQ(static_cast<int>(result->networkStart().type()), 2001);
    EXPECT_EQ(result->networkStart().controllerName(), "wlan0");
    ASSERT_TRUE(result->locationUser().has_value());
    EXPECT_DOUBLE_EQ(result->locationUser()->latitude(), 48.85);
    EXPECT_EQ(result->locationGeocoding()->fullAddress(), "Rue Exemple, Paris");
    ASSERT_EQ(result->stream()->samples().size(), 1u);
    EXPECT_EQ(result->stream()->samples()[0].resolution(), 1080u);
    ASSERT_EQ(result->browse()->samples().size(), 1u);
    EXPECT_EQ(result->browse()->samples()[0].url(), "https://a.example");

    // One "IpAddress" member serves both families. An address in the colon form must fill the IPv6
    // side and leave the IPv4 side unset, where the dotted one above filled IPv4.
    json v6 = serverRecord("speed");
    v6["IpAddress"] = "2001:db8::7";
    const auto six = app::resultFromServerRecord(v6);
    ASSERT_TRUE(six.has_value());
    EXPECT_EQ(six->networkStart().ipV6()->address(), "2001:db8::7");
    EXPECT_FALSE(six->networkStart().ipV4().has_value());
}

TEST(ResultImport, TheServerDateIsUtcWhateverTheLocalZone) {
    for (const char* zone : {"UTC", "Europe/Paris", "America/New_York"}) {
        SCOPED_TRACE(zone);
        // The C library picks up a changed TZ for certain only after tzset(), hence the call right
        // after the variable is set. The variable goes back at the end of each round, so one more
        // tzset() follows the loop to bring the library back in line.
        zelto_test::ScopedEnv tz("TZ", std::string(zone));
        ::tzset();
        const auto result = app::resultFromServerRecord(serverRecord("speed"));
        ASSERT_TRUE(result.has_value());
        // 2024-01-31 12:00:00 read as UTC is 1706702400. Read as local time it would be 1706698800
        // in Paris, an hour less, and 1706720400 in New York, five hours more.
        EXPECT_EQ(result->dateStart(), 1706702400u);
    }
    ::tzset();
}

TEST(ResultImport, StoresEachResultOnceAndRefusesWhatIsNoReply) {
    app::AppPaths::instance().ensureDataDir();
    app::HistoryDatabase history(app::AppPaths::instance().historyPath());
    // Only the Id changes and the Key stays "k-5001". Both records must still be stored, so an
    // equal key alone does not make a duplicate.
    json second = serverRecord("speed");
    second["Id"] = 5002;
    const json reply = {{"MissingResults", {serverRecord("speed"), second, 7, json::object()}}};
    EXPECT_TRUE(app::importResults(QString::fromStdString(reply.dump()), history));
    // The same reply again still counts as success although it adds nothing: the count below stays
    // at two.
    EXPECT_TRUE(app::importResults(QString::fromStdString(reply.dump()), history));
    // The number and the empty object count as empty records: nothing.
    EXPECT_EQ(history.load(4).size(), 2u);

    // An empty list is a proper reply with nothing to import, so it succeeds. "{}" has no
    // "MissingResults" and "[]" is not an object, so both are refused like text that is no JSON.
    EXPECT_TRUE(app::importResults(QStringLiteral(R"({"MissingResults":[]})"), history));
    for (const char* text : {"", "not json", "[]", "{}"}) {
        EXPECT_FALSE(app::importResults(QString::fromLatin1(text), history)) << text;
    }
    EXPECT_EQ(history.load(4).size(), 2u);
    // An empty record converts to no result at all, which is how the empty object in the list
    // above adds no row while the import still succeeds.
    EXPECT_FALSE(app::resultFromServerRecord(json::object()).has_value());
}

}  // namespace
