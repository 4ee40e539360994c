// Setters and flag setters of every setting, reached through the nested views,
// and the editable lock that guards them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/api/test_config/test_config.h"
#include "engine/api/test_config/test_config_data.h"
#include "setting_cases.h"

namespace {

using nlohmann::json;
using test_config_test::setting_cases;
using zelto::TestConfig;

json text_of(const TestConfig& config) {
    // The parser throws on the "<error: " text that toJson() returns for a failed write, so such a
    // failure cannot pass as a document.
    return json::parse(config.toJson());
}

TEST(TestConfigSettersTest, ASetterStoresItsValueAndClearsOnlyItsOwnFlag) {
    const json defaults = text_of(TestConfig());
    for (const auto& c : setting_cases()) {
        SCOPED_TRACE(c.pointer);
        // A new configuration per row keeps changes from earlier rows out of the comparison.
        TestConfig config;
        c.set(config);
        EXPECT_EQ(c.get(config), c.changed_value);
        EXPECT_FALSE(c.get_auto(config));

        // Starts from the complete default document and alters two members, so a setter that also
        // touches a neighbour or the same name in another part fails the comparison.
        json expected = defaults;
        expected[c.value_pointer()] = c.changed_value;
        expected[c.auto_pointer()] = false;
        EXPECT_EQ(text_of(config), expected);
    }
}

TEST(TestConfigSettersTest, AFlagSetterStoresTheFlagAlone) {
    const json defaults = text_of(TestConfig());
    for (const auto& c : setting_cases()) {
        SCOPED_TRACE(c.pointer);
        TestConfig config;
        // The value must stay at its default while the flag changes; the comparison below covers
        // both.
        c.set_auto(config, false);
        json expected = defaults;
        expected[c.auto_pointer()] = false;
        EXPECT_EQ(text_of(config), expected);

        // Setting the flag again keeps the host's value: the default does not
        // come back until the engine puts it there.
        c.set(config);
        // Must come after set(), which would clear the flag again.
        c.set_auto(config, true);
        EXPECT_EQ(c.get(config), c.changed_value);
        EXPECT_TRUE(c.get_auto(config));
    }
}

TEST(TestConfigSettersTest, SettingTheDefaultValueStillClearsTheFlag) {
    TestConfig config;
    // 0 is already the default of repeat, so a setter that skipped equal values would leave the
    // flag set.
    config.setRepeat(0);
    EXPECT_EQ(config.repeat(), 0u);
    EXPECT_FALSE(config.repeatAuto());
}

TEST(TestConfigSettersTest, AListSetFromItselfKeepsItsElements) {
    TestConfig config;
    config.browse().setUrls({"https://a.example/", "https://b.example/"});
    // Sets the flag again so that the last check proves the second setUrls took effect and did not
    // just return early.
    config.browse().setUrlsAuto(true);
    auto browse = config.browse();
    // The argument comes from the very record being written. A setter that emptied its list before
    // reading the argument could lose both addresses.
    browse.setUrls(browse.urls());
    EXPECT_EQ(browse.urls(),
              (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
    EXPECT_FALSE(browse.urlsAuto());
}

TEST(TestConfigSettersTest, ReadOnlyDataIgnoresEverySetterAndFromJson) {
    // Engine-built data starts with its editable flags clear at every level.
    const zelto::pimpl::TestConfig engine;
    // The view refers to this data without copying it, so a write that slipped through would show
    // in engine.
    TestConfig view(&engine);
    for (const auto& c : setting_cases()) {
        SCOPED_TRACE(c.pointer);
        c.set(view);
        c.set_auto(view, false);
    }
    // The parts passed in are editable themselves; what counts is the flag of the record receiving
    // them.
    view.setSpeed(zelto::TestConfigSpeed());
    view.setBrowse(zelto::TestConfigBrowse());
    view.setStream(zelto::TestConfigStream());
    view.speed().setDownload(zelto::TestConfigSpeedDownload());
    view.speed().setUpload(zelto::TestConfigSpeedUpload());
    view.speed().setLatency(zelto::TestConfigSpeedLatency());
    // Unlike the setters, which do nothing silently, fromJson reports the refusal by returning
    // false.
    EXPECT_FALSE(view.fromJson(R"({"type":1})"));
    EXPECT_FALSE(view.speed().download().fromJson(R"({"threads":1})"));
    EXPECT_EQ(engine, zelto::pimpl::TestConfig());
}

// Only the flag of the record a setter is called on counts, never its
// parent's: an editable part inside read-only data takes setters, a read-only
// part inside editable data refuses them.
TEST(TestConfigSettersTest, EachPartIsGuardedByItsOwnEditableFlag) {
    zelto::pimpl::TestConfig engine;
    // Unlocks this one record; the configuration and the speed part around it stay locked.
    engine.speed.download.editable = true;
    TestConfig view(&engine);
    view.speed().download().setThreads(2);
    // Refused because the speed part's own flag is clear, although its download part has just
    // accepted a value.
    view.speed().setPoolId(7);
    EXPECT_EQ(engine.speed.download.threads.value, 2u);
    EXPECT_EQ(engine.speed.poolId.value, 0u);

    TestConfig config;
    // impl() hands the data out as const void*, hence both casts to reach the flag.
    static_cast<zelto::pimpl::TestConfig*>(const_cast<void*>(config.impl()))->stream.editable =
        false;
    config.stream().setCode("x");
    config.setMetadata("m");
    EXPECT_EQ(config.stream().code(), "");
    // The lock on the stream part does not spread upwards to the configuration's own settings.
    EXPECT_EQ(config.metadata(), "m");
}

TEST(TestConfigSettersTest, ASetterThroughNestedViewsChangesTheOwner) {
    TestConfig config;
    config.speed().download().setThreads(4);
    // Reads the owner's data directly instead of through a second chain of views.
    const auto& data = *static_cast<const zelto::pimpl::TestConfig*>(config.impl());
    EXPECT_EQ(data.speed.download.threads.value, 4u);
    EXPECT_FALSE(data.speed.download.threads.automatic);
    // Upload has a setting of the same name, which must stay untouched.
    EXPECT_TRUE(data.speed.upload.threads.automatic);
}

}  // namespace
