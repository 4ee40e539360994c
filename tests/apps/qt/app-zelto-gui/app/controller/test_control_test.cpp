// Test preparation and start: the configurations a test name gives, the
// thread option, a start without anything prepared, and the numbered errors.
#include <gtest/gtest.h>

#include "app/stores/settings_database.h"
#include "apps/support/qt_printers.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::WindowFixture;

// Each test drives the controller of a WindowFixture window directly: launchTest turns a name into
// the list in preparedConfigs, and startTests hands that list to the engine, where RecordedEngine
// keeps it in startedTests and commands. Tests that call startTests bind the engine first, because
// the fixture stops the window's own bind timer. The error tests call showError and then read the
// overlay and the bottom bar, so their loops put both back to a known state before each code.
const std::vector<zelto::EventType> kInterruptEvents = {zelto::ZeltoEventNetworkChangeType,
                                                        zelto::ZeltoEventNetworkChangeIpv4,
                                                        zelto::ZeltoEventNetworkChangeIpv6};

using TestLaunch = WindowFixture;

// Protocol and pool are set before launchTest, which reads them while it builds the configuration.
// The pool's ipV6 flag comes out as IP version 6, and a chosen pool switches the automatic pool
// off.
TEST_F(TestLaunch, SpeedAndFullCarryTheStoredProtocolAndTheChosenPool) {
    controller().settingsStore->setValue("Protocol", "HTTPS");
    controller().chosenPool =
        RecordedEngine::fromJson<zelto::InfoPool>(R"({"poolId":31,"ipV6":true,"name":"pool"})");
    for (const auto& [name, type] :
         {std::pair{"Full", zelto::TestType::Full}, std::pair{"Speed", zelto::TestType::Speed}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(controller().launchTest(name));
        ASSERT_TRUE(controller().preparedConfigs);
        // One entry in both passes also shows that the second launchTest replaces the list of the
        // first instead of adding to it.
        ASSERT_EQ(controller().preparedConfigs->size(), 1u);
        const zelto::TestConfig& config = controller().preparedConfigs->front();
        EXPECT_EQ(config.type(), type);
        EXPECT_EQ(config.customInterruptEvents(), kInterruptEvents);
        EXPECT_EQ(config.speed().protocol(), zelto::ProtocolType::Https);
        EXPECT_EQ(config.speed().poolId(), 31u);
        EXPECT_EQ(config.speed().poolIpVersion(), 6);
        EXPECT_FALSE(config.speed().poolIdAuto());
    }
}

TEST_F(TestLaunch, BrowseAndStreamCarryOnlyTheInterruptEvents) {
    controller().settingsStore->setValue("Protocol", "HTTPS");
    // The same kind of protocol and pool is set as for a speed test, so the automatic flags below
    // stay true because these types ignore the settings, not because nothing was set.
    controller().chosenPool = RecordedEngine::fromJson<zelto::InfoPool>(R"({"poolId":31})");
    for (const auto& [name, type] : {std::pair{"Browse", zelto::TestType::Browse},
                                     std::pair{"Stream", zelto::TestType::Streaming}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(controller().launchTest(name));
        const zelto::TestConfig& config = controller().preparedConfigs->front();
        EXPECT_EQ(config.type(), type);
        EXPECT_EQ(config.customInterruptEvents(), kInterruptEvents);
        EXPECT_TRUE(config.speed().protocolAuto());
        EXPECT_TRUE(config.speed().poolIdAuto());
    }
}

TEST_F(TestLaunch, OtherNamesPrepareNothing) {
    ASSERT_TRUE(controller().launchTest("Speed"));
    // A copy, so that it still holds the Speed configuration whatever a later launchTest does to
    // the list.
    const zelto::TestConfig prepared = controller().preparedConfigs->front();
    struct Case {
        const char* name;
        bool result;
        int requested;
    };
    // Names are case-sensitive: "Speed" prepares a test, "speed" is refused with -1. A result of
    // true does not mean that something was prepared: Download and Latency are accepted and only
    // change requestedTestType.
    for (const Case& c : {Case{"Download", true, 5}, Case{"Latency", true, 7},
                          Case{"speed", false, -1}, Case{"None", false, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controller().launchTest(c.name), c.result);
        EXPECT_EQ(static_cast<int>(controller().requestedTestType), c.requested);
        EXPECT_EQ(controller().preparedConfigs->front().impl(), prepared.impl());
    }
}

TEST_F(TestLaunch, StartWithNothingPreparedStartsNothing) {
    // With the engine bound, an empty startedTests can only come from the missing configurations.
    // The first start has no launch before it, the second follows a launch that succeeds but
    // prepares nothing.
    bindEngine();
    controller().startTests();
    ASSERT_TRUE(controller().launchTest("Download"));
    controller().startTests();
    EXPECT_TRUE(engine->startedTests.empty());
}

TEST_F(TestLaunch, AStartDuringARunDoesNothingAndTheListCanRunAgain) {
    bindEngine();
    ASSERT_TRUE(controller().launchTest("Speed"));
    controller().startTests();
    // The flag is set by hand, as the scripted engine runs no test that would set it. Of the three
    // starts only the one made under the flag is dropped, so two are recorded, and the second
    // still finds the list that the first one used.
    controller().testRunning = true;
    controller().startTests();
    controller().testRunning = false;
    controller().startTests();
    ASSERT_EQ(engine->startedTests.size(), 2u);
    EXPECT_EQ(engine->commands.back(), "startTests(1||false)");
    EXPECT_EQ(engine->startedTests[1].front().type(), zelto::TestType::Speed);
    EXPECT_TRUE(controller().poolAutomatic);
}

// The parameter pairs the thread count given to the program with the count expected in the
// configuration, 0 standing for automatic. WithParamInterface is used because WindowFixture
// already derives from testing::Test, and TestWithParam would bring in a second one.
class ThreadOption : public WindowFixture, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    ThreadOption() : WindowFixture(GetParam().first) {}
};

TEST_P(ThreadOption, SetsBothDirectionsUpTo255) {
    bindEngine();
    ASSERT_TRUE(controller().launchTest("Speed"));
    controller().startTests();
    ASSERT_EQ(engine->startedTests.size(), 1u);
    // Read from what the engine received, not from preparedConfigs, so the check holds wherever on
    // the way the option is applied.
    const zelto::TestConfig& config = engine->startedTests[0].front();
    const int expected = GetParam().second;
    if (expected == 0) {
        EXPECT_TRUE(config.speed().download().threadsAuto());
        EXPECT_TRUE(config.speed().upload().threadsAuto());
    } else {
        EXPECT_EQ(config.speed().download().threads(), expected);
        EXPECT_EQ(config.speed().upload().threads(), expected);
    }
}

// The values above 255 tell a limit from a cut to eight bits: a cut would turn 256 into 0 and 300
// into 44, while the limit gives 255 for both.
INSTANTIATE_TEST_SUITE_P(Counts, ThreadOption,
                         testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{4, 4},
                                         std::pair{255, 255}, std::pair{256, 255},
                                         std::pair{300, 255}, std::pair{100000, 255}));

using Errors = WindowFixture;

TEST_F(Errors, EachCodeHasItsDisplay) {
    // Only this key gets a text. For other keys the translator returns a null string and Qt falls
    // back to the key itself, which is why the table expects raw keys such as CancelTestError.
    // With code 110 the text becomes "Error AE110.".
    const zelto_gui_test::KeyTexts texts({{"unexpected_error_occured", "Error %1."}});
    using enum OverlayMode;
    struct Case {
        int code;
        // The step can change the text for the same code: 200 shows its number at step 20000 but
        // the cancel message at 31140.
        int step;
        OverlayMode mode;
        const char* action;  // what its button offers; empty: none
        const char* text;
    };
    const Case cases[] = {
        // Without an engine nothing of the start can be retried: 100, 500 and
        // 520 close.
        {0, 20000, FullWindowError, "DOWNLOAD", "AE0"},
        {100, 20000, FullWindowError, "CLOSE", "AE100"},
        {110, 20000, FullWindowError, "CLOSE", "AE110"},
        {130, 20000, FullWindowError, "", "AE130"},
        {200, 20000, MessageBox, "", "AE200"},
        {200, 31140, MessageBox, "", "cancel_unexpected_error"},
        {210, 20000, MessageBox, "", "AE210"},
        {500, 20000, MessageBox, "CLOSE", "AE500"},
        {510, 20000, PanelBelowTopBar, "", "CancelTestError"},
        {520, 20000, FullWindowError, "CLOSE", "AE520"},
        {530, 20000, PanelBelowTopBar, "", "CancelTestError"},
        {550, 20000, LiveViewMessage, "", "testui_v2_test_disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.step));
        overlay().showPanel(OverlayMode::Closed, "reset");
        // Set to running first, so that the false read afterwards is the work of showError.
        bottomBar().setTestRunning(true);
        controller().showError(c.code, c.step);
        EXPECT_FALSE(bottomBar().testRunning());
        EXPECT_EQ(overlay().mode(), c.mode);
        EXPECT_EQ(actionShown(), c.action);
        EXPECT_TRUE(overlay().text().contains(c.text)) << overlay().text().toStdString();
    }
}

TEST_F(Errors, LaunchTimeoutAndUpdateOnlyResetTheBottomBar) {
    for (const int code : {540, 560}) {
        SCOPED_TRACE(code);
        // The text "reset" is a marker: finding it again below shows that showError did not touch
        // the overlay, not merely that the overlay is closed.
        overlay().showPanel(OverlayMode::Closed, "reset");
        bottomBar().setTestRunning(true);
        controller().showError(code, 20000);
        EXPECT_FALSE(bottomBar().testRunning());
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
        EXPECT_EQ(overlay().text(), "reset");
    }
}

TEST_F(Errors, TheCancelMessageNamesTheStatusTheTestWasSavedWith) {
    const zelto_gui_test::KeyTexts texts({{"cancel_unexpected_error", "<b>Cancelled.</b>"},
                                          {"TestSavedWithStatus", "Saved as\n%1."},
                                          {"NetDown", "no network"}});
    // No test record exists yet, so the cancel message stands alone and keeps its bold tags.
    controller().showError(200, 32030);
    EXPECT_EQ(overlay().text(), "<b>Cancelled.</b>");

    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(R"({"globalStatus":1006})");
    // An open message box keeps out the next one until it closes.
    overlay().showPanel(OverlayMode::Closed, "reset");
    controller().showError(200, 32030);
    EXPECT_EQ(overlay().mode(), OverlayMode::MessageBox);
    // With a record the bold tags are dropped and the status line is joined on with a break.
    // Status 1006 is looked up as NetDown, and its text replaces %1; the newline inside the
    // translated text stays.
    EXPECT_EQ(overlay().text(), "Cancelled.<br/>Saved as\nno network.");
}

}  // namespace
