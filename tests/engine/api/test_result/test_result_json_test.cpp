// The stored JSON of a result: a full document and the partial ones the
// desktop program's history holds read back with the values they carry, and
// written again without change.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_json.h"
#include "engine/api/test_result/test_result.h"
#include "engine/api/test_result/test_result_data.h"
#include "full_document_test.h"
#include "result_checks.h"
#include "result_documents.h"

namespace {

using nlohmann::json;
using zelto::TestResult;
namespace pimpl = zelto::pimpl;
using namespace result_documents;

// Reports a failed read together with its text but cannot stop the test, since ASSERT macros need
// a void function. A refused text leaves the fresh result at its defaults, so later checks in the
// caller would then fail as well.
TestResult read_result(std::string_view text) {
    TestResult result;
    EXPECT_TRUE(result.fromJson(std::string(text))) << text;
    return result;
}

// Gives a reference, not a copy. Calling it on a temporary result is fine within one full
// expression, because the temporary lives until that expression ends; the reference must not be
// kept longer.
const pimpl::TestResult& result_data(const TestResult& result) {
    return pimpl::data_of(result);
}

using TestResultJsonTest = FullDocumentTest;

TEST_F(TestResultJsonTest, FullDocumentReadsBackWithItsValues) {
    const TestResult result = read_result(kFull);

    // 9876543210 is above 4294967295, the largest 32-bit value, so a narrower field would show
    // another number here. The location timestamp further down tests the same thing.
    EXPECT_EQ(result.resultId(), 9876543210u);
    EXPECT_EQ(result.resultKey(), "a3f9c2e1-7b4d-4e0a-9c55-2f1e8d7b6a90");
    EXPECT_TRUE(result.interrupted());
    EXPECT_EQ(result.interruptEvent(), zelto::ZeltoEventNetworkConnection);
    EXPECT_EQ(result.interruptStep(), zelto::ZeltoEventTestStreamVideoStart);
    EXPECT_EQ(result.globalStatus(), zelto::TestStatusNetworkChanged);
    EXPECT_EQ(result.globalBytesTransferred(), 1873201559u);
    EXPECT_EQ(result.score(), 1784u);
    // The field holds JSON as plain text: the getter returns the string itself, inner quotes and
    // accent included, not a parsed object.
    EXPECT_EQ(result.scenarioMetadata(), R"({"campaign":"soirée"})");
    EXPECT_EQ(result.scenarioRunId(), "run-2024-06-03-1912");
    EXPECT_EQ(result.metadata(), R"({"rank":12})");
    EXPECT_EQ(result.dateStart(), 1717441920u);
    EXPECT_EQ(result.dateEnd(), 1717441987u);
    EXPECT_EQ(result.globalTimeElapsed(), 66812u);

    EXPECT_EQ(result.app().appVersion(), "2.15.12.3");
    EXPECT_EQ(result.device().cpuCores(), 12);
    EXPECT_EQ(result.device().ram(), 33554432000u);
    EXPECT_EQ(result.networkStart().type(), zelto::NetworkInterfaceType::Wifi);
    // Optional parts are asserted before they are dereferenced. A failing ASSERT ends the test at
    // once, so the lines after it never go through an empty part. networkStart itself is not
    // optional and is used directly.
    ASSERT_TRUE(result.networkStart().wifi());
    EXPECT_EQ(result.networkStart().wifi()->ssid(), "Maison ☕");
    ASSERT_TRUE(result.networkStart().ipV6());
    EXPECT_EQ(result.networkStart().ipV6()->address(), "2001:db8:1f::7");
    EXPECT_EQ(result.networkEnd().type(), zelto::NetworkInterfaceType::Ethernet);
    // The sub-parts of a network are optional one by one: this Ethernet network has no wifi part
    // but does have an ipV4 part.
    EXPECT_FALSE(result.networkEnd().wifi());
    ASSERT_TRUE(result.networkEnd().ipV4());
    EXPECT_EQ(result.networkEnd().ipV4()->addressLocal(), "192.168.1.31");
    ASSERT_TRUE(result.networkBest().wifi());
    EXPECT_EQ(result.networkBest().wifi()->signalRssi(), -70);

    ASSERT_TRUE(result.locationStart() && result.locationEnd() && result.locationUser());
    EXPECT_EQ(result.locationStart()->timestamp(), 17174419200000000u);
    EXPECT_EQ(result.locationEnd()->type(), zelto::LocationType::GeoIp);
    EXPECT_EQ(result.locationUser()->type(), zelto::LocationType::User);
    // Exact comparison of doubles works here because nothing is computed: the number in the text
    // and the literal in the test round to the same double.
    EXPECT_EQ(result.locationUser()->latitude(), 47.21725);
    ASSERT_TRUE(result.locationGeocoding());
    EXPECT_EQ(result.locationGeocoding()->locality(), "Nantes");
    ASSERT_TRUE(result.environmentStart() && result.environmentEnd());
    EXPECT_FALSE(result.environmentStart()->batteryCharging());
    EXPECT_EQ(result.environmentEnd()->metadata(), "docked");

    ASSERT_TRUE(result.speed());
    const auto speed = *result.speed();
    EXPECT_EQ(speed.status(), zelto::TestStatusOk);
    EXPECT_EQ(speed.pool().locationAal1(), "Île-de-France");
    ASSERT_TRUE(speed.download() && speed.upload() && speed.latency());
    const auto download_samples = speed.download()->samples();
    ASSERT_EQ(download_samples.size(), 2u);
    EXPECT_TRUE(download_samples[0].slowStartPeriod());
    EXPECT_EQ(download_samples[1].bitrate(), 923456789.5);
    const auto servers = speed.download()->serversStats();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].server().hostName(), "paris-1.speed.example");
    EXPECT_EQ(servers[0].samples().size(), 1u);
    EXPECT_EQ(speed.upload()->averageExcludingSlowStart(), 301234567.0);
    EXPECT_EQ(speed.latency()->samples().size(), 2u);
    // The identifiers stay strings even when they are made of digits. The outer parentheses keep
    // the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(speed.latency()->serverIdentifiers(), (std::vector<std::string>{"7", "8"}));

    ASSERT_TRUE(result.browse());
    ASSERT_EQ(result.browse()->samples().size(), 2u);
    EXPECT_EQ(result.browse()->samples()[1].status(), zelto::TestStatusTimeout);
    ASSERT_TRUE(result.stream());
    EXPECT_EQ(result.stream()->provider(), zelto::StreamProviderType::Youtube);
    ASSERT_EQ(result.stream()->samples().size(), 2u);
    EXPECT_EQ(result.stream()->samples()[1].resolution(), 2160);
    EXPECT_EQ(result.stream()->samples()[1].bufferingCount(), 2);

    ASSERT_TRUE(result.share());
    EXPECT_EQ(result.share()->twitterUrl(), "https://results.example/t/9876543210?lang=fr");
    const auto country = result.countryStats();
    ASSERT_EQ(country.size(), 2u);
    EXPECT_EQ(country[0].isp(), "Fibre Ouest");
    EXPECT_EQ(country[1].isp(), "Câble Est");
    EXPECT_EQ(country[1].samples(), 30977u);
    EXPECT_EQ(country[1].streamAverage(), 84.75);
    ASSERT_TRUE(result.countryRecord());
    EXPECT_EQ(result.countryRecord()->value(), 2350.5);
    ASSERT_EQ(result.localStats().size(), 1u);
    EXPECT_EQ(result.localStats()[0].scoreAverage(), 1602.0);
    ASSERT_TRUE(result.localRecord());
    EXPECT_EQ(result.localRecord()->lastUpdate(), 1717200000u);

    ASSERT_TRUE(result.ispApi());
    ASSERT_TRUE(result.ispApi()->apiStartResp() && result.ispApi()->apiEndResp());
    // at() throws if the header is missing, and gtest reports that as a failure of this test.
    EXPECT_EQ(result.ispApi()->apiStartResp()->headers().at("Content-Type"), "application/json");
    EXPECT_TRUE(result.ispApi()->apiEndResp()->headers().empty());

    const auto config = result.config();
    EXPECT_EQ(config.type(), zelto::TestType::Full);
    EXPECT_FALSE(config.typeAuto());
    EXPECT_TRUE(config.idleTimeBeforeNextTestAuto());
    EXPECT_EQ(config.repeat(), 2);
    EXPECT_EQ(config.customInterruptEvents(),
              std::vector<zelto::EventType>{zelto::ZeltoEventNetworkDisconnection});
    EXPECT_EQ(config.speed().protocol(), zelto::ProtocolType::Https);
    EXPECT_EQ(config.speed().latency().samples(), 20);
    EXPECT_EQ(config.browse().urls().size(), 2u);
    EXPECT_EQ(config.stream().resolutions(), (std::vector<std::uint16_t>{1080, 2160}));
}

// The full fixture only proves the key of each field if it moves that field
// away from its default: a key spelt differently in the field list leaves the
// field at its default here.
TEST_F(TestResultJsonTest, FullDocumentSetsEveryFieldOfTheResult) {
    result_checks::expect_every_field_set(result_data(read_result(kFull)));
    // The count closes the gap left by the check above. A key in the document that the field list
    // does not know, or a listed field that the document lacks, makes the two numbers differ.
    EXPECT_EQ(pimpl::field_count<pimpl::TestResult>(), json::parse(kFull).size());
}

TEST_F(TestResultJsonTest, WrittenTextKeepsEveryStoredValueAndIsStable) {
    // The samples go from a complete document, through partial ones, to the empty object, so the
    // round trip is also tried where most values are defaults.
    const std::vector<std::string_view> documents = {kFull, kHistoryEntry, kOtherVersion, "{}"};
    for (const auto document : documents) {
        // Names the document in failure messages by its first 60 characters. substr() shortens the
        // count when the text is shorter, so "{}" is fine.
        SCOPED_TRACE(document.substr(0, 60));
        const TestResult first = read_result(document);
        const std::string written = first.toJson();
        ASSERT_FALSE(written.starts_with("<error")) << written;

        const TestResult second = read_result(written);
        // Two checks on one round trip: equal text means that writing has settled after the first
        // pass, and equal data means that nothing held in the first result was lost or altered on
        // the way through the text.
        EXPECT_EQ(second.toJson(), written);
        EXPECT_TRUE(result_data(second) == result_data(first));
    }
    // The full document as the engine writes it: each stored value comes out
    // unchanged, in the same place.
    result_checks::expect_json_subset(json::parse(kFull), json::parse(read_result(kFull).toJson()));
}

TEST_F(TestResultJsonTest, KeysComeOutInByteOrderAndAbsentPartsAreLeftOut) {
    std::string keys;
    // json keeps object keys sorted by byte, so the list below runs in that order: interruptStep
    // comes before interrupted because 'S' (0x53) is lower than 'e' (0x65). The check of the raw
    // text further down looks at how the output itself begins.
    const json full = json::parse(read_result(kFull).toJson());
    for (const auto& [key, value] : full.items()) {
        keys += key + " ";
    }
    EXPECT_EQ(keys,
              "app browse config countryRecord countryStats dateEnd dateStart device "
              "environmentEnd environmentStart globalBytesTransferred globalStatus "
              "globalTimeElapsed interruptEvent interruptStep interrupted ispApi localRecord "
              "localStats locationEnd locationGeocoding locationStart locationUser metadata "
              "networkBest networkEnd networkStart resultId resultKey scenarioMetadata "
              "scenarioRunId score share speed stream ");

    const std::string text = TestResult().toJson();
    EXPECT_TRUE(text.starts_with(R"({"app":{"appPlatform":"")")) << text;
    const json defaults = json::parse(text);
    // The full document has 35 keys. A default result leaves out the 13 optional parts listed
    // below, and 35 - 13 = 22.
    EXPECT_EQ(defaults.size(), 22u);
    for (const char* absent : {"locationStart", "locationEnd", "locationUser", "locationGeocoding",
                               "environmentStart", "environmentEnd", "speed", "browse", "stream",
                               "share", "countryRecord", "localRecord", "ispApi"}) {
        EXPECT_FALSE(defaults.contains(absent)) << absent;
    }
    // Lists differ from optional parts here: an empty list is still written, as [], while an
    // absent part has no key at all.
    EXPECT_EQ(defaults.at("countryStats"), json::array());
    EXPECT_EQ(defaults.at("localStats"), json::array());
    // Enums are written as their numbers. A default result has ZeltoEventNone for both events, so
    // 20000 is its stored form; in the same way 1000 stands for TestStatusNone and 2000 for the
    // network type None.
    EXPECT_EQ(defaults.at("interruptEvent"), 20000);
    EXPECT_EQ(defaults.at("interruptStep"), 20000);
    EXPECT_EQ(defaults.at("globalStatus"), 1000);
    for (const char* network : {"networkStart", "networkEnd", "networkBest"}) {
        EXPECT_EQ(defaults.at(network).at("type"), 2000) << network;
    }
    EXPECT_EQ(defaults.at("config"), json::parse(zelto::TestConfig().toJson()));
}

TEST_F(TestResultJsonTest, HistoryEntryOfTheWebServiceReadsWithDefaultsElsewhere) {
    const TestResult result = read_result(kHistoryEntry);
    EXPECT_EQ(result.config().type(), zelto::TestType::Speed);
    EXPECT_TRUE(result.config().typeAuto()) << "no typeAuto key: the flag keeps its default";
    // Compared with a fresh TestConfig instead of a fixed number, so the check is about the
    // missing key falling back to the default and holds if that default changes.
    EXPECT_EQ(result.config().speed().download().threads(),
              zelto::TestConfig().speed().download().threads());
    EXPECT_EQ(result.resultId(), 1234567u);
    EXPECT_EQ(result.resultKey(), "k-77f0");
    EXPECT_EQ(result.score(), 1290u);
    EXPECT_EQ(result.dateStart(), 1704067200u);
    EXPECT_EQ(result.app().appVersion(), "2.14.0.1");
    EXPECT_EQ(result.app().engineVersion(), "");
    EXPECT_EQ(result.networkStart().type(), zelto::NetworkInterfaceType::Ethernet);
    ASSERT_TRUE(result.networkStart().ipV4());
    EXPECT_EQ(result.networkStart().ipV4()->ispName(), "Câble Est");
    EXPECT_FALSE(result.networkStart().ipV6());
    ASSERT_TRUE(result.locationStart());
    EXPECT_EQ(result.locationStart()->latitude(), 48.5734);
    // Defaults also apply inside a part that is present: this location has a latitude but its type
    // stays None. The speed part below likewise has a download and a latency while its status
    // stays TestStatusNone.
    EXPECT_EQ(result.locationStart()->type(), zelto::LocationType::None);
    ASSERT_TRUE(result.speed() && result.speed()->download() && result.speed()->latency());
    EXPECT_EQ(result.speed()->status(), zelto::TestStatusNone);
    EXPECT_EQ(result.speed()->download()->averageExcludingSlowStart(), 498e6);
    EXPECT_TRUE(result.speed()->download()->samples().empty());
    EXPECT_EQ(result.speed()->latency()->average(), 18.2);
    EXPECT_EQ(result.browse()->performanceRateAverage(), 77.0);
    EXPECT_EQ(result.stream()->provider(), zelto::StreamProviderType::None);

    // Everything the entry does not name keeps the result's defaults.
    EXPECT_FALSE(result.interrupted());
    EXPECT_EQ(result.interruptEvent(), zelto::ZeltoEventNone);
    EXPECT_EQ(result.interruptStep(), zelto::ZeltoEventNone);
    EXPECT_EQ(result.globalStatus(), zelto::TestStatusNone);
    EXPECT_EQ(result.dateEnd(), 0u);
    EXPECT_EQ(result.networkEnd().type(), zelto::NetworkInterfaceType::None);
    EXPECT_FALSE(result.locationEnd() || result.locationUser() || result.locationGeocoding());
    EXPECT_FALSE(result.environmentStart() || result.environmentEnd() || result.ispApi());
    EXPECT_FALSE(result.share() || result.countryRecord() || result.localRecord());
    EXPECT_TRUE(result.countryStats().empty() && result.localStats().empty());
}

TEST_F(TestResultJsonTest, DocumentsOfOtherVersionsRead) {
    const TestResult result = read_result(kOtherVersion);
    EXPECT_EQ(result.resultId(), 42u);
    EXPECT_EQ(result.score(), 880u) << "a fraction is cut toward zero";
    EXPECT_TRUE(result.interrupted());
    EXPECT_EQ(result.metadata(), R"({"area":"44","rank":3})");
    EXPECT_EQ(result.device().os(), "");
    EXPECT_EQ(result.networkStart().wifi()->ssid(), "Bureau");
    EXPECT_FALSE(result.locationEnd());
    ASSERT_TRUE(result.environmentStart()) << "[] gives the part with its defaults";
    EXPECT_EQ(result.environmentStart()->batteryLevel(), 0.0);
    EXPECT_EQ(result.speed()->download()->peak(), 9.5e8);
    ASSERT_TRUE(result.share());
    EXPECT_EQ(result.share()->resultUrl(), "");
    EXPECT_TRUE(result.countryStats().empty());
    const auto local = result.localStats();
    // Each element of the array becomes a row, recognised or not, so the size stays 2 and the
    // order is kept.
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].isp(), "Fibre Ouest");
    EXPECT_EQ(local[0].samples(), 12u);
    EXPECT_EQ(local[1].isp(), "") << "an element without known keys gives a default row";
    EXPECT_EQ(result.countryRecord()->value(), 1999.0);
    EXPECT_EQ(result.config().type(), zelto::TestType::SpeedDownload);
    EXPECT_EQ(result.config().speed().download().threads(), 4);
}

// One line of the table below: a text, whether fromJson() must accept it, and what the result must
// then show. Refused texts carry nullptr as their check. The text is a view, which is fine for
// string literals since they live for the whole program.
struct RuleCase {
    std::string_view text;
    bool reads;
    std::function<void(const TestResult&)> check;  // when it reads
};

TEST_F(TestResultJsonTest, ResultKeysReadByTheirKind) {
    // Each kind of field has its own rule. Lists take only an array. Object parts take other kinds
    // too and fall back to defaults. Numbers take null as 0, and resultId takes digits in a
    // string, but true and "soon" are refused. 4294967301 is 2^32 + 5, so the 32-bit
    // globalTimeElapsed keeps 5. A null status gives 0, not the default 1000. A string field
    // refuses a number but stores an object as compact text with sorted keys.
    const RuleCase cases[] = {
        {R"({"share":null})", true, [](const TestResult& r) { EXPECT_FALSE(r.share()); }},
        {R"({"share":5})", true,
         [](const TestResult& r) {
             // null leaves the part absent, whereas a value of the wrong kind, such as 5, creates
             // the part with its defaults. This ASSERT returns from the lambda only, so the loop
             // moves on to the next case.
             ASSERT_TRUE(r.share());
             EXPECT_EQ(r.share()->pictureUrl(), "");
         }},
        {R"({"countryRecord":[]})", true,
         [](const TestResult& r) { EXPECT_EQ(r.countryRecord()->isp(), ""); }},
        {R"({"countryStats":[]})", true,
         [](const TestResult& r) { EXPECT_TRUE(r.countryStats().empty()); }},
        {R"({"countryStats":{}})", false, nullptr},
        {R"({"localStats":"Fibre Ouest"})", false, nullptr},
        {R"({"localStats":[{"samples":{}}]})", false, nullptr},
        {R"({"device":"LENOVO"})", true,
         [](const TestResult& r) { EXPECT_EQ(r.device().systemBrand(), ""); }},
        {R"({"networkBest":null})", true,
         [](const TestResult& r) {
             // This network is not optional, so null cannot remove it and gives its default
             // instead.
             EXPECT_EQ(r.networkBest().type(), zelto::NetworkInterfaceType::None);
         }},
        {R"({"config":null})", true,
         [](const TestResult& r) { EXPECT_EQ(r.config().toJson(), zelto::TestConfig().toJson()); }},
        {R"({"resultId":"1234"})", true,
         [](const TestResult& r) { EXPECT_EQ(r.resultId(), 1234u); }},
        {R"({"resultId":null})", true, [](const TestResult& r) { EXPECT_EQ(r.resultId(), 0u); }},
        {R"({"resultId":true})", false, nullptr},
        {R"({"dateStart":"soon"})", false, nullptr},
        {R"({"globalTimeElapsed":4294967301})", true,
         [](const TestResult& r) { EXPECT_EQ(r.globalTimeElapsed(), 5u); }},
        {R"({"interruptEvent":26020.9})", true,
         [](const TestResult& r) {
             // The fraction is cut, not rounded: 26020.9 becomes 26020, the number of this event.
             // The next case shows that the same number in quotes is refused.
             EXPECT_EQ(r.interruptEvent(), zelto::ZeltoEventNetworkDisconnection);
         }},
        {R"({"interruptEvent":"26020"})", false, nullptr},
        {R"({"globalStatus":null})", true,
         [](const TestResult& r) { EXPECT_EQ(static_cast<int>(r.globalStatus()), 0); }},
        {R"({"resultKey":5})", false, nullptr},
        {R"({"scenarioRunId":{"b":1,"a":"é"}})", true,
         [](const TestResult& r) { EXPECT_EQ(r.scenarioRunId(), R"({"a":"é","b":1})"); }},
        {R"({"speed":{"download":{"samples":{}}}})", false, nullptr},
        {R"({"config":{"customInterruptEvents":"26020"}})", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestResult result;
        // Each case starts from a fresh result, so no value carries over from the one before. A
        // mismatch here ends the whole test, because a check on a result in the wrong state would
        // tell nothing.
        ASSERT_EQ(result.fromJson(std::string(c.text)), c.reads);
        // An empty std::function converts to false, so the refused cases skip the call; calling an
        // empty one would throw.
        if (c.check) {
            c.check(result);
        }
    }
}

TEST_F(TestResultJsonTest, FailedReadLeavesTheWholeResultUnchanged) {
    TestResult result = read_result(kFull);
    const std::string before = result.toJson();
    // Both views are taken before the refused reads on purpose. They are used again after the loop
    // to show that a failed read does not replace the parts and rows they refer to.
    const auto speed = result.speed();
    const auto country = result.countryStats();
    // The first six are refused as a whole: empty, cut short, followed by extra text, holding a
    // comment, or not an object. The last four carry good values beside a bad one. For instance,
    // resultId 7 and score 8 are readable, but countryStats is an object, so neither of them may
    // reach the result.
    const std::string_view refused[] = {
        "",
        "{",
        R"({"resultId":1} trailing)",
        "{/* comment */}",
        "[]",
        "null",
        R"({"resultId":7,"score":8,"countryStats":{"isp":"x"}})",
        R"({"resultKey":"new","stream":{"samples":[{"resolution":{}}]}})",
        R"({"share":{"resultUrl":"u"},"localRecord":{"lastUpdate":"never"}})",
        R"({"config":{"type":4,"stream":{"resolutions":["1080"]}}})",
    };
    for (const auto text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(result.fromJson(std::string(text)));
        // Checked after each text, not once at the end, so the trace names the one that changed
        // something. The same result is reused throughout, and it must equal the starting text
        // each time.
        EXPECT_EQ(result.toJson(), before);
    }
    // Views taken before the reads still show the same parts and rows.
    EXPECT_EQ(speed->download()->samples().size(), 2u);
    EXPECT_EQ(country[1].isp(), "Câble Est");
}

TEST_F(TestResultJsonTest, TextThatIsNotUtf8CannotBeWritten) {
    TestResult result = read_result(kFull);
    // The bad bytes are put straight into the data, without going through fromJson(). 0xE2 opens a
    // three-byte UTF-8 sequence, and the 'b' after it cannot continue one. The literal is split
    // because a hex escape takes in every hex digit that follows, and 'b' is one.
    pimpl::editable_data_of(result)->countryStats[1].isp = std::string("C\xe2") + "ble";
    // 316 is the number nlohmann::json gives to its invalid UTF-8 error. toJson() does not let the
    // exception out but returns its message as text after "<error: ", so callers have to look at
    // the start of the string to notice a failure.
    EXPECT_TRUE(result.toJson().starts_with("<error: [json.exception.type_error.316] "))
        << result.toJson();
}

}  // namespace
