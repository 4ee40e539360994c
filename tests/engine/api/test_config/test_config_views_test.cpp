// Shared handles, deep copies and the nested part setters of the
// configuration records.
#include <gtest/gtest.h>

#include "engine/api/test_config/test_config.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_config/test_config_data.h"
#include "setting_cases.h"

namespace {

using test_config_test::setting_cases;
using zelto::TestConfig;

using zelto::pimpl::data_of;

TEST(TestConfigViewsTest, HandlesMadeByCopyShareOneData) {
    TestConfig first;
    // Copy construction makes a second handle on the same data. Separate data takes copy(), tested
    // below.
    TestConfig second(first);
    // Written through one handle and read through the other, first this way and then in reverse.
    second.speed().latency().setSamples(20);
    EXPECT_EQ(first.speed().latency().samples(), 20u);
    first.setType(zelto::TestType::Browse);
    EXPECT_EQ(second.type(), zelto::TestType::Browse);
}

TEST(TestConfigViewsTest, ACopyOfReadOnlyDataIsEditableThroughout) {
    zelto::pimpl::TestConfig engine;
    // Marks the source, so the test can tell a real copy from a new default record.
    engine.metadata.value = "engine";
    const TestConfig view(&engine);
    for (const auto& c : setting_cases()) {
        SCOPED_TRACE(c.pointer);
        TestConfig copy = view.copy();
        // Would be ignored if copy() had left the flag clear at this setting's level, so the loop
        // over the table probes the parts at each depth.
        c.set(copy);
        EXPECT_EQ(c.get(copy), c.changed_value);
        EXPECT_FALSE(c.get_auto(copy));
    }
    TestConfig copy = view.copy();
    EXPECT_EQ(copy.metadata(), "engine");
    EXPECT_TRUE(copy.speed().upload().fromJson(R"({"threads":2})"));
    EXPECT_EQ(copy.speed().upload().threads(), 2u);
    // The copy now holds 2 threads while the source keeps its 8, so nested parts are duplicated
    // too and not shared.
    EXPECT_EQ(engine.speed.upload.threads.value, 8u);
    // Making an editable copy does not unlock the source.
    EXPECT_FALSE(engine.editable);
}

TEST(TestConfigViewsTest, APartSetFromReadOnlyDataStaysReadOnly) {
    const zelto::pimpl::TestConfig engine;
    TestConfig config;
    // The part is copied together with its clear editable flags, so speed and the parts below it
    // become read-only inside an editable configuration.
    config.setSpeed(TestConfig(&engine).speed());
    config.speed().setPoolId(12);
    config.speed().download().setThreads(2);
    // The 12 was ignored without any error, leaving the default.
    EXPECT_EQ(config.speed().poolId(), 0u);
    EXPECT_EQ(config.speed().download().threads(), 8u);
    config.setRepeat(1);  // the configuration's own settings still work
    EXPECT_EQ(config.repeat(), 1u);

    // A successful fromJson makes the whole tree editable again ...
    ASSERT_TRUE(config.fromJson(config.toJson()));
    config.speed().setPoolId(12);
    EXPECT_EQ(config.speed().poolId(), 12u);
    EXPECT_EQ(config.repeat(), 1u);

    // ... and so does replacing the part with an editable record.
    config.setSpeed(TestConfig(&engine).speed());
    config.setSpeed(zelto::TestConfigSpeed());
    config.speed().setPoolId(13);
    EXPECT_EQ(config.speed().poolId(), 13u);
}

TEST(TestConfigViewsTest, PartSettersCopyTheWholePart) {
    zelto::TestConfigStream stream;
    // Clears the flag of resolutions too; the flag travels with the value, as the check on
    // resolutionsAuto() shows.
    stream.setResolutions({720, 1080});
    stream.setProvider(zelto::StreamProviderType::Youtube);
    TestConfig config;
    config.setStream(stream);
    stream.setCode("later");  // the configuration holds a copy, not the argument
    EXPECT_EQ(data_of(config).stream, *static_cast<const zelto::pimpl::TestConfigStream*>(
                                          TestConfig(config).stream().impl()));
    EXPECT_EQ(config.stream().resolutions(), (std::vector<std::uint16_t>{720, 1080}));
    EXPECT_FALSE(config.stream().resolutionsAuto());
    EXPECT_EQ(config.stream().code(), "");

    zelto::TestConfigSpeedLatency latency;
    latency.setProtocol(zelto::LatencyProtocolType::TcpEc);
    // Called on the temporary view from speed(), yet the copy lands in config.
    config.speed().setLatency(latency);
    EXPECT_EQ(config.speed().latency().protocol(), zelto::LatencyProtocolType::TcpEc);
    EXPECT_FALSE(config.speed().latency().protocolAuto());

    // A part set from itself is left as it is.
    const zelto::pimpl::TestConfig before = data_of(config);
    // Source and target are the same record here, so clearing the target before copying would lose
    // the values set above.
    config.setStream(config.stream());
    config.speed().setLatency(config.speed().latency());
    EXPECT_EQ(data_of(config), before);
}

TEST(TestConfigViewsTest, FromJsonThroughANestedViewChangesTheOwner) {
    TestConfig config;
    // The text is that of the speed part alone, without an enclosing "speed" key.
    ASSERT_TRUE(config.speed().fromJson(R"({"protocol":4004,"protocolAuto":false})"));
    EXPECT_EQ(config.speed().protocol(), zelto::ProtocolType::Https);
    EXPECT_FALSE(config.speed().protocolAuto());
    // Checks the owner's own text, so a read that had filled a detached copy of the part would
    // fail here.
    EXPECT_NE(config.toJson().find(R"("protocol":4004,"protocolAuto":false)"), std::string::npos);
}

}  // namespace
