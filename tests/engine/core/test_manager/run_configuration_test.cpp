// The test-type mask of each configured type and the engine's values for the
// automatic top-level settings of a run's configuration.
#include "engine/core/test_manager/run_configuration.h"

#include <gtest/gtest.h>

namespace {

using zelto::TestType;

// Checks the two functions that prepare a run's settings: test_type_mask turns a configured type
// into part bits, and run_configuration puts the engine's values into automatic settings. A
// setting holds a value and an automatic flag. Assigning value leaves the flag set, while fix()
// makes the value binding, and the last two tests contrast these two ways.
TEST(TestTypeMask, EachTypeSelectsItsParts) {
    struct Case {
        std::int32_t type;
        std::uint32_t mask;
    };
    // Type 4 joins the three speed bits, 1 + 2 + 4 = 7, and type 7 adds 8 and 16 to reach 31. The
    // bits 32 and 64 belong to types 8 and 9 alone.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {2, 2},
        {3, 4},
        {4, 7},
        {5, 8},
        {6, 16},
        {7, 31},
        {8, 32},
        {9, 64},
        // Stored numbers no type has run no test part.
        {10, 0},
        {-1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(test::test_type_mask(static_cast<TestType>(c.type)), c.mask);
    }
}

TEST(RunConfiguration, AutomaticSettingsTakeTheEngineValues) {
    zelto::pimpl::TestConfig config;
    // The flag is still set, so the values assigned here have to give way: Browse becomes Full,
    // 5000 becomes 1000 and 60000 becomes 0.
    config.type.value = TestType::Browse;
    config.idleTimeBeforeNextTest.value = 5000;
    config.minTimeBetweenTestsStarts.value = 60000;
    config.repeat.value = 3;
    config.customInterruptEvents.value = {zelto::ZeltoEventNetworkUnavailable};
    config.environmentMetadataStart.value = true;
    config.environmentMetadataEnd.value = true;
    config.metadata.value = "host text";
    config.speed.editable = true;  // stands for "nested settings are untouched"

    const zelto::pimpl::TestConfig run = test::run_configuration(config);

    EXPECT_EQ(run.type.value, TestType::Full);
    EXPECT_EQ(run.idleTimeBeforeNextTest.value, 1000u);
    EXPECT_EQ(run.minTimeBetweenTestsStarts.value, 0u);
    EXPECT_EQ(run.repeat.value, 0u);
    EXPECT_TRUE(run.customInterruptEvents.value.empty());
    EXPECT_FALSE(run.environmentMetadataStart.value);
    EXPECT_FALSE(run.environmentMetadataEnd.value);
    EXPECT_TRUE(run.metadata.value.empty());
    // Filling in the engine's value does not turn the setting into a fixed one.
    EXPECT_TRUE(run.type.automatic);
    EXPECT_EQ(run.speed, config.speed);
}

TEST(RunConfiguration, FixedSettingsAreKept) {
    zelto::pimpl::TestConfig config;
    config.type.fix(TestType::SpeedUpload);
    config.idleTimeBeforeNextTest.fix(5000);
    config.minTimeBetweenTestsStarts.fix(60000);
    config.repeat.fix(3);
    config.customInterruptEvents.fix({zelto::ZeltoEventNetworkUnavailable});
    config.environmentMetadataStart.fix(true);
    config.environmentMetadataEnd.fix(true);
    config.metadata.fix("host text");

    // Compares the whole configuration, so a change to a nested setting would fail here too.
    EXPECT_EQ(test::run_configuration(config), config);
}

}  // namespace
