// Defaults, written form and round trips of every information record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "record_kinds.h"

namespace {

using nlohmann::json;

// The text is compared character by character, so it has to be exactly what toJson writes, with no
// spaces and the keys in alphabetical order.
struct GoldenCase {
    std::string_view record;
    std::string_view text;
};

// Pins the written form itself, not just its meaning: a double at zero must appear as 0.0 and an
// integer as 0. A field added to a record, renamed or given another default needs its text changed
// here, and for a pool or app field the texts of the records that nest it as well.
TEST(InfoRecordsTest, DefaultRecordsWriteTheseTexts) {
    const GoldenCase cases[] = {
        {"Environment", R"({"batteryCharging":false,"batteryLevel":0.0,"metadata":""})"},
        {"LocationGeocoding",
         R"({"aal1":"","aal2":"","country":"","fullAddress":"","locality":""})"},
        {"Location",
         R"({"accuracy":0.0,"altitude":0.0,"altitudeAccuracy":0.0,"fake":false,"latitude":0.0,)"
         R"("longitude":0.0,"timestamp":0,"type":3000})"},
        {"Device",
         R"({"boardBrand":"","boardModel":"","cpuAesSupport":false,"cpuArchitecture":"","cpuBrand":"",)"
         R"("cpuCores":0,"cpuFrequency":0,"cpuModel":"","hackedDevice":false,"kernelType":"",)"
         R"("kernelVersion":"","os":"","osCodeName":"","osFlavor":"","osLanguage":"","osType":"",)"
         R"("osVersion":"","ram":0,"systemBrand":"","systemModel":"","uuid":"","zeltoBrand":"",)"
         R"("zeltoHashtag":"","zeltoModel":""})"},
        {"InfoPool",
         R"({"globalBandwidth":0,"hoster":"","hosterLogoUrl":"","hosterUrl":"","ipV6":false,)"
         R"("locationAal1":"","locationAal2":"","locationAal3":"","locationCity":"",)"
         R"("locationCountry":"","locationLatitude":0.0,"locationLongitude":0.0,"name":"",)"
         R"("poolId":0,"provider":"","type":""})"},
        {"InfoServer",
         R"({"downLink":0,"downloadUrl":"","hostName":"","ip":"","ipVersion":0,"latencyUrl":"",)"
         R"("name":"","serverId":0,"tcpPort":0,"upLink":0,"uploadUrl":""})"},
        {"InfoApp", R"({"appPlatform":"","appVersion":"","appVersionShort":"","engineVersion":"",)"
                    R"("engineVersionShort":""})"},
        {"InfoInfraCheck", R"({"alive":true,"messages":{}})"},
        {"Info",
         R"({"app":{"appPlatform":"","appVersion":"","appVersionShort":"","engineVersion":"",)"
         R"("engineVersionShort":""},"databasesPaths":[],"hniUpdating":false,)"
         R"("hniUpdatingProgress":0.0,"infraCheck":{"alive":true,"messages":{}},"nextTestType":0,)"
         R"("queueFlushing":false,"queueSize":0,"scenarioMetadata":"","serversPoolsList":[],)"
         R"("testsActive":false,"testsCurrentIndex":0,"testsTotal":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(info_test::record_kind(c.record).default_text(), c.text);
    }
}

// Checks the fixture first and the record second, since a round trip proves nothing about a key
// whose filled value equals its default.
TEST(InfoRecordsTest, EveryFieldSurvivesARoundTrip) {
    for (const auto& kind : info_test::record_kinds()) {
        SCOPED_TRACE(kind.name);
        const json filled = json::parse(kind.filled);
        const json defaults = json::parse(kind.default_text());
        // The fixture must move every key away from its default, or a field
        // that is never read or written would go unnoticed.
        ASSERT_EQ(filled.size(), defaults.size());
        // Equal sizes and each default key being present together mean that both objects have the
        // same keys. Nested records count as one value here, so Info's app differs as soon as one
        // of its own keys does.
        for (const auto& [key, value] : defaults.items()) {
            ASSERT_TRUE(filled.contains(key)) << key;
            EXPECT_NE(filled.at(key), value) << key;
        }

        // The empty start text leaves the record at its defaults, so whatever differs from them in
        // `written` came from the filled text.
        const auto [ok, written] = kind.read("", kind.filled);
        ASSERT_TRUE(ok);
        EXPECT_EQ(written, filled.dump(-1, ' ', false)) << "read and written back unchanged";
        // The check above compares texts; this one compares the data structs after a second read.
        EXPECT_TRUE(kind.round_trip(kind.filled));
    }
}

// A failed write does not throw: toJson gives a text starting with "<error: " in place of the
// JSON.
TEST(InfoRecordsTest, TextThatIsNotUtf8CannotBeWritten) {
    zelto::pimpl::InfoServer server;
    // \xe9 opens a three-byte UTF-8 sequence, and the "." after it cannot continue one. The "."
    // also ends the hex escape, which would swallow a following hex digit.
    server.hostName = "s\xe9.example";
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(
        zelto::InfoServer(&server).toJson().rfind("<error: [json.exception.type_error.316] ", 0),
        0u);
    zelto::pimpl::Info info;
    // \xc3 opens a two-byte sequence that the string ends before completing.
    info.serversPoolsList.emplace_back().name = "\xc3";
    EXPECT_EQ(zelto::Info(&info).toJson().rfind("<error: ", 0), 0u) << "nested texts count too";
}

// `editable` depends on where the data lives: false in a pool struct made alone, true in the data
// of a default record.
TEST(InfoRecordsTest, DataDefaultsAreReadOnlyAndRecordDefaultsEditable) {
    EXPECT_FALSE(zelto::pimpl::InfoPool{}.editable);
    EXPECT_EQ(zelto::pimpl::Location{}.type, zelto::LocationType::None);
    EXPECT_TRUE(zelto::pimpl::InfoInfraCheck{}.alive);

    const zelto::Info info;
    // impl() does not give the concrete type, so the cast relies on Info being backed by
    // pimpl::Info.
    const auto& data = *static_cast<const zelto::pimpl::Info*>(info.impl());
    // The nested structs carry flags of their own, so each is checked separately.
    EXPECT_TRUE(data.editable && data.app.editable && data.infraCheck.editable);
    EXPECT_EQ(info.nextTestType(), zelto::TestType::None);
    EXPECT_TRUE(info.infraCheck().alive());
    EXPECT_TRUE(info.serversPoolsList().empty());
}

}  // namespace
