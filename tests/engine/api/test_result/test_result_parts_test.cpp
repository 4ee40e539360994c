// The three small parts of a result (share links, area records, statistics
// rows): their stored keys, defaults and round trips.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_record.h"
#include "engine/api/test_result/test_result_record_data.h"
#include "engine/api/test_result/test_result_share.h"
#include "engine/api/test_result/test_result_share_data.h"
#include "engine/api/test_result/test_result_stat.h"
#include "engine/api/test_result/test_result_stat_data.h"

namespace {

using nlohmann::json;

// Reduces one record type to texts and two callables, so the tests can loop over unrelated types.
// The views refer to string literals, which last for the whole program.
struct PartCase {
    std::string_view name;
    std::string_view defaults;  // what a new record writes
    std::string_view filled;    // every key present, none at its default
    std::function<std::string()> default_text;
    // Reads `text` into a new record; its text afterwards, or "refused".
    std::function<std::string(const std::string& text)> read_back;
};

// R needs a default constructor, toJson() and a fromJson() that tells success. The lambdas capture
// nothing: the type named in their bodies is all that ties a row to its record.
template <class R>
PartCase part_case(std::string_view name, std::string_view defaults, std::string_view filled) {
    return {name, defaults, filled, [] { return R().toJson(); },
            [](const std::string& text) {
                // A new record per call keeps values of an earlier text out of the result.
                // "refused" is not JSON, so it cannot match an expected object.
                R record;
                return record.fromJson(text) ? record.toJson() : std::string("refused");
            }};
}

// Compared byte for byte with toJson(), so the rows keep the writer's form: keys in alphabetical
// order, no spaces, 0.0 for fractions but 0 for integers, é unescaped. GettersShowTheStoredValues
// picks rows by index (0 share, 1 record, 2 statistics), so a new row belongs at the end.
const PartCase kParts[] = {
    part_case<zelto::TestResultShare>(
        "TestResultShare", R"({"facebookUrl":"","pictureUrl":"","resultUrl":"","twitterUrl":""})",
        R"({"facebookUrl":"https://r.example/fb/9.png","pictureUrl":"https://r.example/p/9.png",)"
        R"("resultUrl":"https://r.example/r/9","twitterUrl":"https://r.example/t/9?t=Débit"})"),
    part_case<zelto::TestResultRecord>(
        "TestResultRecord", R"({"isp":"","lastUpdate":0,"value":0.0})",
        R"({"isp":"Fibre Ouest","lastUpdate":1717430400,"value":2350.5})"),
    part_case<zelto::TestResultStat>(
        "TestResultStat",
        R"({"browseAverage":0.0,"downloadAverage":0.0,"isp":"","ispColor":"","lastUpdate":0,)"
        R"("samples":0,"scoreAverage":0.0,"streamAverage":0.0,"uploadAverage":0.0})",
        R"({"browseAverage":71.25,"downloadAverage":412000000.0,"isp":"Fibre Ouest",)"
        R"("ispColor":"#e2001a","lastUpdate":1717430400,"samples":4096,"scoreAverage":1830.0,)"
        R"("streamAverage":88.5,"uploadAverage":95000000.0})"),
};

TEST(TestResultPartsTest, DefaultsWriteEveryKey) {
    for (const auto& part : kParts) {
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.default_text(), part.defaults);
    }
}

TEST(TestResultPartsTest, EveryFieldSurvivesARoundTrip) {
    for (const auto& part : kParts) {
        SCOPED_TRACE(part.name);
        const json filled = json::parse(part.filled);
        const json defaults = json::parse(part.defaults);
        // A key left at its default would hide a field that is never read.
        ASSERT_EQ(filled.size(), defaults.size());
        for (const auto& [key, value] : defaults.items()) {
            // Stops before at(), which throws for an absent key. With the equal sizes above, it
            // also proves that both texts hold the same keys.
            ASSERT_TRUE(filled.contains(key)) << key;
            EXPECT_NE(filled.at(key), value) << key;
        }
        // Had fromJson() skipped samples, the text would come back with 0 in place of 4096 and
        // differ here.
        EXPECT_EQ(part.read_back(std::string(part.filled)), part.filled);
    }
}

// A round trip still passes when reader and writer swap two fields alike; comparing each getter
// with its key's value catches that.
TEST(TestResultPartsTest, GettersShowTheStoredValues) {
    zelto::TestResultStat stat;
    ASSERT_TRUE(stat.fromJson(std::string(kParts[2].filled)));
    EXPECT_EQ(stat.lastUpdate(), 1717430400u);
    EXPECT_EQ(stat.samples(), 4096u);
    EXPECT_EQ(stat.isp(), "Fibre Ouest");
    EXPECT_EQ(stat.ispColor(), "#e2001a");
    EXPECT_EQ(stat.scoreAverage(), 1830.0);
    EXPECT_EQ(stat.downloadAverage(), 412e6);
    EXPECT_EQ(stat.uploadAverage(), 95e6);
    EXPECT_EQ(stat.browseAverage(), 71.25);
    EXPECT_EQ(stat.streamAverage(), 88.5);

    zelto::TestResultRecord record;
    ASSERT_TRUE(record.fromJson(std::string(kParts[1].filled)));
    EXPECT_EQ(record.lastUpdate(), 1717430400u);
    EXPECT_EQ(record.isp(), "Fibre Ouest");
    EXPECT_EQ(record.value(), 2350.5);

    zelto::TestResultShare share;
    ASSERT_TRUE(share.fromJson(std::string(kParts[0].filled)));
    EXPECT_EQ(share.resultUrl(), "https://r.example/r/9");
    EXPECT_EQ(share.pictureUrl(), "https://r.example/p/9.png");
    EXPECT_EQ(share.facebookUrl(), "https://r.example/fb/9.png");
    EXPECT_EQ(share.twitterUrl(), "https://r.example/t/9?t=Débit");
}

// The reply's figures arrive as whole numbers or numeric texts; stored
// documents of older writers may hold either.
TEST(TestResultPartsTest, StatisticsReadLenientlyByKind) {
    zelto::TestResultStat stat;
    // Covers a text for an integer, an integer for a double, a text with an exponent (41.5e6 is
    // 41500000) and null, which leaves the text empty.
    ASSERT_TRUE(stat.fromJson(
        R"({"samples":"12","scoreAverage":1830,"downloadAverage":"41.5e6","isp":null})"));
    EXPECT_EQ(stat.samples(), 12u);
    EXPECT_EQ(stat.scoreAverage(), 1830.0);
    EXPECT_EQ(stat.downloadAverage(), 41.5e6);
    EXPECT_EQ(stat.isp(), "");

    const std::string before = stat.toJson();
    // One value of the wrong kind refuses the whole document, although samples is valid here; a
    // boolean does not pass for a number either.
    EXPECT_FALSE(stat.fromJson(R"({"samples":12,"isp":7})"));
    EXPECT_FALSE(stat.fromJson(R"({"lastUpdate":true})"));
    EXPECT_EQ(stat.toJson(), before);
}

// The bare data structs start with editable off, while a default-constructed record has it on, so
// the flag does not come from the struct's own default.
TEST(TestResultPartsTest, DataDefaultsAreReadOnlyAndRecordDefaultsEditable) {
    EXPECT_FALSE(zelto::pimpl::TestResultShare{}.editable);
    EXPECT_FALSE(zelto::pimpl::TestResultRecord{}.editable);
    EXPECT_FALSE(zelto::pimpl::TestResultStat{}.editable);
    EXPECT_TRUE(zelto::pimpl::data_of(zelto::TestResultShare()).editable);
    EXPECT_TRUE(zelto::pimpl::data_of(zelto::TestResultRecord()).editable);
    EXPECT_TRUE(zelto::pimpl::data_of(zelto::TestResultStat()).editable);
}

}  // namespace
