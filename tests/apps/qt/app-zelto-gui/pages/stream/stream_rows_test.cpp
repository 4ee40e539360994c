// The controller's calls of the streaming page, event by event, with the
// engine's current test served from small JSON records.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>

#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "shell/loader.h"
#include "stream_page_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::stacking;
using zelto_gui_test::StreamPageFixture;
using App = app::ApplicationController;

// Sends engine events into the controller and checks what arrives on the streaming page. setTest
// replaces the engine's current test with a record built from JSON, and the controller's handling
// of the next event draws on it, so the record has to be set before the event that needs it. The
// order of events counts too: the configuration events cover the page and label the zones, and
// later ones update progress, grade samples or cover the page again.
class StreamRows : public StreamPageFixture {
protected:
    void setTest(const std::string& json) {
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(json);
    }
    void send(zelto::EventType code) { controller().receiveFromEngine(code); }
};

TEST_F(StreamRows, AFullTestBringsThePageUpAtItsConfiguration) {
    controller().pendingAction = App::Test;
    ASSERT_TRUE(controller().launchTest("Full"));
    // Starts from another page, so the event itself has to bring up the streaming page.
    ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    send(zelto::ZeltoEventTestStreamGetConfig);
    // Fatal, because form() and page() dereference this pointer.
    ASSERT_NE(objects().streamingPage, nullptr);
    EXPECT_TRUE(form().BUTTON_launch->isHidden());
    EXPECT_FALSE(form().ZONE_disappear->isHidden());
    EXPECT_EQ(stacking(page()).last(), "ZONE_disappear");
    EXPECT_EQ(form().TXT_loader->text(), "GetServerConfig");
    // The white shapes only when the controller runs a test for a caller.
    EXPECT_FALSE(form().GRAPH_result_ZWL_->isHidden());
    EXPECT_EQ(controller().streamLayout, page().streamLayout());
}

TEST_F(StreamRows, PhasesBeforeTheVideosShowTheirTextOverThePage) {
    openStreamPage(App::Gui);
    send(zelto::ZeltoEventTestStreamGetConfig);
    // With the Gui action the first event covers the page without the white shapes; the phases
    // after the configuration show them in this mode too.
    EXPECT_TRUE(form().GRAPH_result_ZWL_->isHidden());

    // The ready event takes the zone labels from these resolutions, so the record comes first.
    setTest(R"({"config":{"type":6,"stream":{"resolutions":[240,480,1080]}}})");
    send(zelto::ZeltoEventTestStreamGetConfigReady);
    EXPECT_EQ(form().TXT_res_2->text(), "1080p");
    EXPECT_FALSE(form().LOADER_video->isHidden());
    struct Case {
        zelto::EventType code;
        const char* text;
    };
    for (const Case& c :
         {Case{zelto::ZeltoEventTestStreamFetch, "streamtest_fetching_streams"},
          Case{zelto::ZeltoEventTestStreamAnalyze, "streamtest_analyzing_streams"},
          Case{zelto::ZeltoEventTestStreamFetchMpd, "streamtest_fetching_streams_manifest"},
          Case{zelto::ZeltoEventTestStreamAnalyzeMpd, "streamtest_analyzing_streams_manifest"}}) {
        SCOPED_TRACE(c.text);
        send(c.code);
        EXPECT_EQ(form().TXT_loader->text(), c.text);
        EXPECT_FALSE(form().ZONE_disappear->isHidden());
        EXPECT_FALSE(form().GRAPH_result_ZWL_->isHidden());
    }
    // This event ends the covered phase: the overlay goes and the video frame gets its dark
    // background.
    send(zelto::ZeltoEventTestStreamSetConfig);
    EXPECT_TRUE(form().ZONE_disappear->isHidden());
    EXPECT_EQ(form().ZONE_stream->styleSheet(), "background-color:rgb(35,35,35);");
}

TEST_F(StreamRows, PlayingProgressRaisesTheVideoAndSamplesGradeTheirZone) {
    openStreamPage(App::Test);
    setTest(R"({"config":{"type":6,"stream":{"resolutions":[240,480,1080]}},)"
            R"("stream":{"currentPlayingProgress":30,"globalProgress":42.4,)"
            R"("samples":[{"performanceRate":87.25,"loadingTime":850}]}})");
    send(zelto::ZeltoEventTestStreamGetConfigReady);
    send(zelto::ZeltoEventTestStreamVideoProgressUpdate);
    EXPECT_EQ(form().TXT_globalProgress->text(), " 42%");
    // Progress means a video is playing, so its frame is raised above everything else on the page.
    EXPECT_EQ(stacking(page()).last(), "ZONE_stream");
    send(zelto::ZeltoEventTestStreamVideoNewSample);
    EXPECT_EQ(form().TXT_IndValue_0->text(), "87.25%");
    // The record's single sample grades zone 0, which sends the loader on to zone 1 at 350 + 185 =
    // 535.
    EXPECT_EQ(form().LOADER_video->x(), 535);

    // Without a stream part nothing reaches the page.
    setTest(R"({"config":{"type":6}})");
    // The text from the earlier update must stay, neither cleared nor reset to 0.
    send(zelto::ZeltoEventTestStreamVideoProgressUpdate);
    EXPECT_EQ(form().TXT_globalProgress->text(), " 42%");
}

TEST_F(StreamRows, ATestDisabledAfterItsConfigurationGreysEveryZone) {
    openStreamPage(App::Test);
    setTest(R"({"config":{"type":6,"stream":{"resolutions":[240,480,1080]}},)"
            R"("stream":{"samples":[{"status":1012}]}})");
    send(zelto::ZeltoEventTestStreamGetConfig);
    send(zelto::ZeltoEventTestStreamGetConfigReady);
    // Sent after the configuration, it sets streamDisabled, and the next sample event then goes to
    // the page as a disabled test.
    send(zelto::ZeltoEventTestDisabled);
    ASSERT_TRUE(controller().streamDisabled);
    send(zelto::ZeltoEventTestStreamVideoNewSample);
    // The record holds one sample, yet zones 1 and 2 are grey too, so the flag and not the sample
    // count decides.
    EXPECT_EQ(form().TXT_PreValue_2->text(), "-");
    EXPECT_EQ(form().TXT_IndValue_1->styleSheet(), "color:rgb(171,171,171)");
    EXPECT_TRUE(form().LOADER_video->isHidden());
}

TEST_F(StreamRows, ResultsPrepareCoversThePageUnlessTheTestWasInterrupted) {
    struct Case {
        const char* test;
        bool covered;
    };
    for (const Case& c : {Case{R"({"config":{"type":6}})", true},
                          Case{R"({"config":{"type":6},"interruptEvent":30500})", false}}) {
        SCOPED_TRACE(c.test);
        openStreamPage(App::Test);
        // Hides the overlay first, so that a covered page can only come from the event below.
        page().setStatus(false, true, "");
        setTest(c.test);
        send(zelto::ZeltoEventTestResultsPrepare);
        // An interruptEvent in the record leaves the page uncovered; without one the overlay
        // returns.
        EXPECT_EQ(form().ZONE_disappear->isHidden(), !c.covered);
        // Leaves the page so that the next case starts with a new one.
        ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    }
}

}  // namespace
