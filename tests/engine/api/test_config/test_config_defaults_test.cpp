// The engine defaults of a configuration and the text they are written as.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/api/test_config/test_config.h"
#include "engine/api/test_config/test_config_data.h"
#include "setting_cases.h"

namespace {

using nlohmann::json;
using test_config_test::setting_cases;

TEST(TestConfigDefaultsTest, EverySettingStartsAtItsDefaultWithItsFlagSet) {
    const zelto::TestConfig config;
    ASSERT_EQ(setting_cases().size(), 42u);
    for (const auto& c : setting_cases()) {
        SCOPED_TRACE(c.pointer);
        EXPECT_EQ(c.get(config), c.default_value);
        EXPECT_TRUE(c.get_auto(config));
    }
}

// The text must carry exactly the settings of the table: a setting missing
// from a field list, or written under another key, fails here.
TEST(TestConfigDefaultsTest, TheWrittenTextHoldsEverySettingAndItsFlag) {
    const json written = json::parse(zelto::TestConfig().toJson());
    json expected = json::object();
    for (const auto& c : setting_cases()) {
        expected[c.value_pointer()] = c.default_value;
        expected[c.auto_pointer()] = true;
    }
    EXPECT_EQ(written, expected);
}

TEST(TestConfigDefaultsTest, DefaultTextsAreExactlyThese) {
    EXPECT_EQ(zelto::TestConfigSpeedDownload().toJson(),
              R"({"duration":5000,"durationAuto":true,"fileSize":10485760,"fileSizeAuto":true,)"
              R"("fileType":"dat","fileTypeAuto":true,"slowStartPeriod":0,)"
              R"("slowStartPeriodAuto":true,"threads":8,"threadsAuto":true})");
    EXPECT_EQ(zelto::TestConfigSpeedLatency().toJson(),
              R"({"protocol":4101,"protocolAuto":true,"samples":10,"samplesAuto":true,)"
              R"("samplesInterval":10,"samplesIntervalAuto":true,"samplesTimeout":3000,)"
              R"("samplesTimeoutAuto":true})");

    const std::string stream = zelto::TestConfigStream().toJson();
    EXPECT_NE(stream.find(R"("skipPerformanceLimit":50.0,)"), std::string::npos) << stream;
    EXPECT_NE(stream.find(R"("resolutions":[],)"), std::string::npos) << stream;

    // Members in byte order: "browse" first, a flag right after its value.
    const std::string config = zelto::TestConfig().toJson();
    EXPECT_EQ(config.rfind(R"({"browse":{"fcpTimeout":0,"fcpTimeoutAuto":true,)", 0), 0u) << config;
    EXPECT_TRUE(config.ends_with(R"("type":7,"typeAuto":true})")) << config;
}

// A part built on its own carries the same defaults as the one nested in a
// default configuration; only the upload's slow start differs from the
// download's.
TEST(TestConfigDefaultsTest, StandalonePartsMatchTheNestedOnes) {
    const zelto::TestConfig config;
    EXPECT_EQ(zelto::TestConfigSpeed().toJson(), config.speed().toJson());
    EXPECT_EQ(zelto::TestConfigSpeedDownload().toJson(), config.speed().download().toJson());
    EXPECT_EQ(zelto::TestConfigSpeedUpload().toJson(), config.speed().upload().toJson());
    EXPECT_EQ(zelto::TestConfigSpeedLatency().toJson(), config.speed().latency().toJson());
    EXPECT_EQ(zelto::TestConfigBrowse().toJson(), config.browse().toJson());
    EXPECT_EQ(zelto::TestConfigStream().toJson(), config.stream().toJson());

    json download = json::parse(config.speed().download().toJson());
    download["slowStartPeriod"] = 1500;
    EXPECT_EQ(download, json::parse(config.speed().upload().toJson()));
}

// Engine-built data has the same defaults, every editable flag clear; the
// public default constructor sets all seven.
TEST(TestConfigDefaultsTest, EngineDataIsReadOnlyAndPublicDataEditableAtEveryLevel) {
    const zelto::pimpl::TestConfig engine;
    const zelto::TestConfig config;
    const auto& owned = *static_cast<const zelto::pimpl::TestConfig*>(config.impl());
    for (const auto* data : {&engine, &owned}) {
        const bool flag = data == &owned;
        EXPECT_EQ(data->editable, flag);
        EXPECT_EQ(data->speed.editable, flag);
        EXPECT_EQ(data->speed.download.editable, flag);
        EXPECT_EQ(data->speed.upload.editable, flag);
        EXPECT_EQ(data->speed.latency.editable, flag);
        EXPECT_EQ(data->browse.editable, flag);
        EXPECT_EQ(data->stream.editable, flag);
    }
    EXPECT_EQ(zelto::TestConfig(&engine).toJson(), zelto::TestConfig().toJson());
}

}  // namespace
