// Reading and writing configuration JSON: lenient values, strict syntax, and
// all-or-nothing replacement of the data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/api/record/record_access.h"
#include "engine/api/test_config/test_config.h"
#include "engine/api/test_config/test_config_data.h"
#include "setting_cases.h"

namespace {

using test_config_test::setting_cases;
using zelto::TestConfig;

using zelto::pimpl::data_of;

// Every setting away from its default and every flag clear.
TestConfig changed_config() {
    // New data on each call, so a test can alter its result without affecting another one.
    TestConfig config;
    for (const auto& c : setting_cases()) {
        // The setter clears the flag along with storing the value, so no separate set_auto(config,
        // false) is needed.
        c.set(config);
    }
    return config;
}

// A text and the checks to run after reading it into a new default configuration. Members the text
// leaves out stay at their defaults, so a check sees just what the text caused.
struct ReadCase {
    const char* text;
    std::function<void(const TestConfig&)> check;
};

TEST(TestConfigJsonTest, ValuesReadLeniently) {
    using Events = std::vector<zelto::EventType>;
    const ReadCase cases[] = {
        {R"({"customInterruptEvents":[30500,20100.7]})",
         [](const TestConfig& c) {
             // 30500 is kept as a bare code through the cast, and 20100.7 loses its fraction and
             // becomes event 20100.
             EXPECT_EQ(c.customInterruptEvents(), (Events{static_cast<zelto::EventType>(30500),
                                                          zelto::ZeltoEventEngineCriticalError}));
             EXPECT_TRUE(c.customInterruptEventsAuto());
         }},
        {R"({"customInterruptEvents":null})",
         [](const TestConfig& c) { EXPECT_TRUE(c.customInterruptEvents().empty()); }},
        {R"({"speed":{"protocol":null}})",
         [](const TestConfig& c) {
             // Null for an enumeration reads as code 0, not as the default Http.
             EXPECT_EQ(c.speed().protocol(), zelto::ProtocolType{0});
             EXPECT_TRUE(c.speed().protocolAuto());
         }},
        {R"({"speed":null})",
         [](const TestConfig& c) {
             // Null for a whole part acts as if the key were absent: protocol stays Http here,
             // where a null protocol gave 0.
             EXPECT_EQ(c.speed().protocol(), zelto::ProtocolType::Http);
             EXPECT_EQ(c.speed().download().threads(), 8u);
         }},
        {R"({"speed":{"latency":{"protocol":4102.9,"samples":"12"}}})",
         [](const TestConfig& c) {
             // 4102.9 is cut to 4102, which is TcpEc and differs from the default 4101.
             EXPECT_EQ(c.speed().latency().protocol(), zelto::LatencyProtocolType::TcpEc);
             // A plain number may come as text. Enumeration codes and list elements may not, as
             // the refused "4001" and "720" in the next test show.
             EXPECT_EQ(c.speed().latency().samples(), 12u);
         }},
        // A value without its flag member leaves the flag set, unlike a setter.
        {R"({"speed":{"download":{"threads":3}}})",
         [](const TestConfig& c) {
             EXPECT_EQ(c.speed().download().threads(), 3u);
             EXPECT_TRUE(c.speed().download().threadsAuto());
         }},
        {R"({"type":0,"typeAuto":false,"repeatAuto":"0"})",
         [](const TestConfig& c) {
             EXPECT_EQ(c.type(), zelto::TestType::None);
             EXPECT_FALSE(c.typeAuto());
             // The text "0" is accepted as a clear flag, while the number 1 is refused for
             // typeAuto in the next test.
             EXPECT_FALSE(c.repeatAuto());
         }},
        // Codes outside the enumerations are kept; only the engine's check
        // refuses them.
        {R"({"stream":{"provider":4999,"resolutions":[1080,240.5,true]}})",
         [](const TestConfig& c) {
             EXPECT_EQ(static_cast<int>(c.stream().provider()), 4999);
             // The fraction of 240.5 is dropped and true counts as 1.
             EXPECT_EQ(c.stream().resolutions(), (std::vector<std::uint16_t>{1080, 240, 1}));
         }},
        // A number outside an unsigned setting's range reads as its largest
        // value, not as the number cut to the setting's width.
        {R"({"repeat":-1,"idleTimeBeforeNextTest":1e12,
             "speed":{"download":{"duration":-5000,"threads":300},"upload":{"duration":4294972296}}})",
         [](const TestConfig& c) {
             EXPECT_EQ(c.repeat(), 65535u);
             EXPECT_EQ(c.idleTimeBeforeNextTest(), 4294967295u);
             EXPECT_EQ(c.speed().download().duration(), 4294967295u);
             // Cutting 300 to eight bits would give 44 instead of 255.
             EXPECT_EQ(c.speed().download().threads(), 255u);
             // 4294972296 is 2^32 + 5000, so cutting it to 32 bits would give 5000, the default,
             // and look as if nothing had been read.
             EXPECT_EQ(c.speed().upload().duration(), 4294967295u);
         }},
        {R"({"unknown":1,"browse":{"urls":["a"],"other":{}},"speed":"not an object"})",
         [](const TestConfig& c) {
             EXPECT_EQ(c.browse().urls(), std::vector<std::string>{"a"});
             // A text where an object belongs leaves the whole part at its defaults and does not
             // fail the read.
             EXPECT_EQ(c.speed().toJson(), zelto::TestConfigSpeed().toJson());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestConfig config;
        // A refused text ends the test here, so later cases do not run; the trace names the text.
        ASSERT_TRUE(config.fromJson(c.text));
        c.check(config);
    }
}

// Each text is refused as a whole; the record keeps every value it held.
TEST(TestConfigJsonTest, AFailedReadLeavesTheWholeRecordUnchanged) {
    // The first four are syntax errors, among them a comment and stray text after a complete
    // object. The others parse as JSON but hold a value of a kind the setting does not accept.
    const char* refused[] = {
        "",
        "{",
        R"({"type":1} // comment)",
        R"({"type":1} x)",
        R"({"customInterruptEvents":"30500"})",
        R"({"customInterruptEvents":["30500"]})",
        R"({"speed":{"protocol":"4001"}})",
        R"({"typeAuto":1})",
        R"({"stream":{"resolutions":["720"]}})",
        // The earlier members read fine; the last nested one does not.
        R"({"type":1,"metadata":"m","speed":{"poolId":4,"download":{"threads":{}}}})",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // Starts away from the defaults, so a failed read that reset the record would show as well
        // as one that stored part of the text.
        TestConfig config = changed_config();
        const std::string text_before = config.toJson();
        // A copy by value; a reference would compare the record with itself afterwards.
        const zelto::pimpl::TestConfig before = data_of(config);
        EXPECT_FALSE(config.fromJson(text));
        EXPECT_EQ(config.toJson(), text_before);
        EXPECT_EQ(data_of(config), before);
    }

    // The same through a nested view: the part keeps its values too.
    TestConfig config = changed_config();
    const zelto::pimpl::TestConfig before = data_of(config);
    // The duration is valid and threads is not, so storing members as they are read would leave
    // duration at 1.
    EXPECT_FALSE(config.speed().download().fromJson(R"({"duration":1,"threads":{}})"));
    EXPECT_FALSE(config.speed().download().fromJson("{"));
    EXPECT_EQ(data_of(config), before);
}

TEST(TestConfigJsonTest, AnEmptyObjectResetsEverySettingAndFlag) {
    TestConfig config = changed_config();
    // Reading replaces the record and does not merge into it: what the text leaves out goes back
    // to its default instead of keeping the changed value.
    ASSERT_TRUE(config.fromJson("{}"));
    EXPECT_EQ(config.toJson(), TestConfig().toJson());
    // Still editable at every level after the reset.
    config.speed().upload().setThreads(2);
    // Setters on read-only data are silently ignored, so a lost editable flag would leave threads
    // at 8.
    EXPECT_EQ(config.speed().upload().threads(), 2u);
}

TEST(TestConfigJsonTest, WrittenTextReadsBackToTheSameData) {
    // Written from changed values, because a key lost on the way would go unnoticed if it held its
    // default.
    const TestConfig original = changed_config();
    const std::string text = original.toJson();
    TestConfig read;
    ASSERT_TRUE(read.fromJson(text));
    EXPECT_EQ(data_of(read), data_of(original));
    EXPECT_EQ(read.toJson(), text);
    EXPECT_NE(text.find(R"("skipPerformanceLimit":12.5)"), std::string::npos);
    EXPECT_NE(text.find("b.example/\xc3\xbc"), std::string::npos) << "UTF-8 written unescaped";
}

TEST(TestConfigJsonTest, TextThatIsNotUtf8IsReportedInsteadOfWritten) {
    TestConfig config;
    // The byte 0xFF cannot occur in UTF-8. The setter takes it without complaint; the problem
    // surfaces when the record is written.
    config.setMetadata("\xff");
    EXPECT_TRUE(config.toJson().starts_with("<error: ")) << config.toJson();
    // Clears the first bad text, so the errors below can come from the nested fileType alone.
    config.setMetadata("");
    // 0xE9 opens a three-byte UTF-8 sequence, but a plain "t" follows it.
    config.speed().download().setFileType("d\xe9t");
    EXPECT_TRUE(config.toJson().starts_with("<error: "));
    EXPECT_TRUE(config.speed().download().toJson().starts_with("<error: "));
}

}  // namespace
