// The events of running tests as the pages see them: figures of the speed
// phases, the server list, the browsing progress, the streaming samples and
// the full test's page changes.
#include <gtest/gtest.h>

#include <QLabel>

#include "account/page_servers_list.h"
#include "account/page_servers_list_form.h"
#include "apps/support/qt_printers.h"
#include "pages/page_browse_test.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "pages/page_streaming_test.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/motion.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::WindowFixture;

// Puts a chosen state into the recorded engine, sends the matching event and reads the result from
// the labels of the speed, browsing, streaming and result pages. The records hold the whole state
// of a test and the event brings no data, so the handler itself has to pick the newest sample or
// compute a share. The page concerned must be open before its event is sent, because the helpers
// reach it without a check. For the server list, the pending action also decides whether the pools
// are taken in. Loops move to another page at the end of a round where the next one has to open
// its page anew.
class ProgressEvents : public WindowFixture {
protected:
    // A fatal assertion needs a void function and leaves only that function: after a failure here
    // the calling test goes on.
    void showPage(app::PageCode code) { ASSERT_TRUE(window->showPage(code)); }
    // This and the two helpers below dereference the page directly, so it has to exist: call
    // showPage first.
    PageSpeedTest& speedPage() { return *objects().speedPage; }
    PageBrowseTest& browsePage() { return *objects().browsePage; }
    PageStreamingTest& streamingPage() { return *objects().streamingPage; }

    // Replaces the whole record; nothing from an earlier call is merged in.
    void setTest(const std::string& json) {
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(json);
    }
    // Opens the speed page's server list with `count` pools in the engine.
    PageServersList& openServerList(int count) {
        // The speed page comes first, as the list is built on it and registered with it.
        showPage(app::PageCode::Speed);
        auto* list = new PageServersList(&speedPage(), window.get(), &controller());
        // The page's pointer is the one later checked to see whether an event has closed the list.
        speedPage().serversList = list;
        std::string pools;
        for (int i = 0; i < count; ++i) {
            // The ids run from 1, with a comma before every pool but the first: a count of 2 gives
            // {"poolId":1},{"poolId":2}.
            pools += (i ? "," : "") + std::string(R"({"poolId":)") + std::to_string(i + 1) + "}";
        }
        engine->infoRecord =
            RecordedEngine::fromJson<zelto::Info>(R"({"serversPoolsList":[)" + pools + "]}");
        // Pools are only listed while this action is pending; a test that wants the other case
        // changes it afterwards.
        controller().pendingAction = app::ApplicationController::List;
        return *list;
    }
};

TEST_F(ProgressEvents, SpeedFiguresAreFiveWideAndMissingTcpFiguresADash) {
    showPage(app::PageCode::Speed);
    // The TCP figures go to the result page, so it has to exist before the statistics arrive.
    window->newResultsPage();
    setTest(R"({"config":{"type":4},"speed":{"download":{"peak":95500000,)"
            R"("averageExcludingSlowStart":1234400000,"tcpPacketLoss":0,"tcpLoadedLatency":-1,)"
            R"("tcpLoadedJitter":2.25},"upload":{"peak":41250000,"averageExcludingSlowStart":0,)"
            R"("tcpLoadedLatency":12.3456,"tcpLoadedJitter":0},)"
            R"("latency":{"minimum":9.96,"average":12.346,"jitter":0.5}}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadStatsReady);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedUploadStatsReady);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedLatencyStatsReady);
    const Ui::PageSpeedTest& strip = speedPage().form();
    // Bits per second are shown in millions and cut to five characters: 95500000 gives 95.50,
    // while 1234400000 has no room left for a decimal and becomes 1234 with a space in front. The
    // minimum latency is an exception, 9.96 staying four characters long.
    EXPECT_EQ(strip.TXT_resultsDownPeak->text(), "95.50");
    EXPECT_EQ(strip.TXT_resultsDownAvg->text(), " 1234 Mbps");
    EXPECT_EQ(strip.TXT_resultsUpPeak->text(), "41.25");
    EXPECT_EQ(strip.TXT_resultsUpAvg->text(), "0.000 Mbps");
    EXPECT_EQ(strip.TXT_resultsLatMin->text(), "9.96");
    EXPECT_EQ(strip.TXT_resultsLatAvg->text(), "12.35 ms");
    EXPECT_EQ(strip.TXT_resultsLatJitter->text(), "0.500 ms");
    // The TCP figures on the result page: a dash for each the engine lacks.
    const Ui::PageResults& results = objects().resultsPage->form();
    // Zero and negative TCP figures both count as missing: a loss of 0, a latency of -1 and an
    // upload jitter of 0 each give a dash. The upload average of 0 above is a real figure and
    // reads 0.000.
    EXPECT_EQ(results.TXT_val_downLost->text(), "-");
    EXPECT_EQ(results.TXT_val_downLat->text(), "-");
    EXPECT_EQ(results.TXT_val_downJit->text(), "2.250 ms");
    EXPECT_EQ(results.TXT_val_upLat->text(), "12.35 ms");
    EXPECT_EQ(results.TXT_val_upJit->text(), "-");
}

TEST_F(ProgressEvents, SamplesAreHandedOverWholeEachTime) {
    showPage(app::PageCode::Speed);
    // Three download samples are present before the first sample event, and two latency samples
    // out of the five configured.
    setTest(
        R"({"config":{"type":4,"speed":{"download":{"duration":3000},"latency":{"samples":5}}},)"
        R"("speed":{"download":{"samples":[{"bitrate":1000000},{"bitrate":2000000},)"
        R"({"bitrate":3000000,"timeProgressExcludingSlowStart":40}]},)"
        R"("latency":{"samples":[{"latency":10.5},{"latency":11}]}}})");
    const Ui::PageSpeedTest& form = speedPage().form();
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadConnect);
    EXPECT_EQ(form.TXT_gaugePhase->text(), "ServerConnection");
    EXPECT_EQ(form.LOGO_gaugePhase->text(), "&#xe008;");
    // One event for three samples: the gauge must show the last, 3000000 as 3.000, and take the
    // 40% from that sample's own progress field.
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadNewSample);
    EXPECT_EQ(form.TXT_gaugePhase->text(), "DataReception");
    // The last of all samples: the gauge reads its rate and progress.
    EXPECT_EQ(form.TXT_gaugeResult->text(), "3.000");
    EXPECT_EQ(form.TXT_gaugeProgress->text(), " 40%");
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedLatencyStartSample);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedLatencyNewSample);
    EXPECT_EQ(form.TXT_gaugeResult->text(), "11.00");
    EXPECT_EQ(form.TXT_gaugeProgress->text(), " 40%");  // two of five samples
    EXPECT_EQ(form.TXT_gaugeResultUnit->text(), "ms");
}

// The IPv6 sign beside an automatically chosen IPv6 pool, from the start of
// the test to its result: only on a machine whose network detection found
// IPv6 (switched off, the test runs over IPv4).
TEST_F(ProgressEvents, TheIpv6SignNeedsIpv6OnTheMachine) {
    struct Case {
        const char* network;
        bool shown;
    };
    // The pool has IPv6 in both rounds; only the machine's network differs, so the sign follows
    // the network record.
    for (const Case& c : {Case{R"({"ipV4":{"address":"127.0.0.1","available":true}})", false},
                          Case{R"({"ipV4":{"address":"127.0.0.1","available":true},)"
                               R"("ipV6":{"address":"::1","available":true}})",
                               true}}) {
        SCOPED_TRACE(c.network);
        engine->networkRecord = RecordedEngine::fromJson<zelto::Network>(c.network);
        setTest(R"({"config":{"type":4},"speed":{"pool":{"type":"os","locationCity":"Paris",)"
                R"("locationCountry":"FR","hoster":"Host","ipV6":true}}})");
        engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(
            R"({"resultId":99,"globalStatus":1001,"dateStart":1706702400,"config":{"type":4}})");
        // The sign belongs to a pool that was chosen automatically, so the choice is marked as
        // such before any page is filled.
        controller().poolAutomatic = true;
        showPage(app::PageCode::Speed);
        // Built only after the records are set, since the sign is checked right away, before any
        // event has been sent.
        window->newResultsPage();
        // isHidden tells whether the label itself was hidden; isVisible would also depend on
        // whether its parents are on the screen.
        EXPECT_EQ(objects().resultsPage->form().LOGO_IPv6_Server->isHidden(), !c.shown)
            << "results page built during the test";
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedGetConfigReady);
        EXPECT_EQ(speedPage().form().TXT_serverDescAdd->text(), "Paris, ");
        EXPECT_EQ(speedPage().form().LOGO_IPv6_Server->isHidden(), !c.shown) << "speed page";
        controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);
        // Makes sure the next check reads the page of the finished result, not the one built
        // during the test.
        ASSERT_EQ(window->currentPageCode(), app::PageCode::Results);
        EXPECT_EQ(objects().resultsPage->form().LOGO_IPv6_Server->isHidden(), !c.shown) << "result";
    }
}

TEST_F(ProgressEvents, BrowseProgressIsTheShareOfTheConfiguredPages) {
    struct Case {
        int urls;
        int samples;
        const char* progress;
    };
    // Samples over configured pages, padded to four characters: 3 of 5 gives 60% with a space in
    // front, 3 of 3 gives 100% and 2 of 8 gives 25%.
    for (const Case& c : {Case{5, 3, " 60%"}, Case{3, 3, "100%"}, Case{8, 2, " 25%"}}) {
        SCOPED_TRACE(std::to_string(c.urls) + " " + std::to_string(c.samples));
        showPage(app::PageCode::Browse);
        std::string urls, samples;
        for (int i = 0; i < c.urls; ++i) {
            urls += (i ? ",\"" : "\"") + std::string("https://p") + std::to_string(i) + "\"";
        }
        for (int i = 0; i < c.samples; ++i) {
            samples += (i ? "," : "") + std::string(R"({"bytesTransferred":10,"status":1001})");
        }
        setTest(R"({"config":{"type":5,"browse":{"urls":[)" + urls +
                R"(]}},"browse":{"samples":[)" + samples + "]}}");
        controller().receiveFromEngine(zelto::ZeltoEventTestBrowseUrlNewSample);
        EXPECT_EQ(browsePage().form().TXT_globalProgress->text(), c.progress);
        // The newest page's card is drawn.
        EXPECT_EQ(browsePage().form().cards()[c.samples - 1].perfValue->text(), "0.000%");
        // Leaves the browsing page so that the next round's showPage is a real page change.
        ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    }
}

TEST_F(ProgressEvents, BrowseConfigurationWithoutPagesHandsNoList) {
    showPage(app::PageCode::Browse);
    // The configuration names the test type but has no browse part, hence no list of pages.
    setTest(R"({"config":{"type":5}})");
    controller().pendingAction = app::ApplicationController::Test;
    // Read before the event, to prove afterwards that the cards were left as they were.
    const QString firstTitle = browsePage().form().cards()[0].title->text();
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfigReady);
    const Ui::BrowseTest& form = browsePage().form();
    EXPECT_EQ(form.TXT_loader->text(), "GetServerConfig");
    EXPECT_TRUE(form.ZONE_disappear->isHidden());
    EXPECT_EQ(form.cards()[0].title->text(), firstTitle);
    // The page stays on its loader: without a list the test does not count as shown.
    EXPECT_FALSE(browsePage().testShown);
}

TEST_F(ProgressEvents, StreamsAndVideoSamplesReachTheStreamingPage) {
    showPage(app::PageCode::Streaming);
    const Ui::StreamingTest& form = streamingPage().form();
    // No resolutions are configured yet, so the event must leave the first label empty instead of
    // reading past an empty list.
    controller().receiveFromEngine(zelto::ZeltoEventTestStreamGetConfigReady);
    EXPECT_EQ(form.TXT_res_0->text(), "");

    // Three samples against two configured resolutions, 360 and 720, so the index of a sample and
    // that of its resolution differ.
    setTest(R"({"config":{"type":6,"stream":{"resolutions":[360,720]}},"stream":{"samples":[)"
            R"({"resolution":144},{"resolution":360},)"
            R"({"resolution":720,"performanceRate":87.25}]}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestStreamGetConfigReady);
    controller().receiveFromEngine(zelto::ZeltoEventTestStreamVideoNewSample);
    EXPECT_EQ(form.TXT_res_0->text(), "360p");
    EXPECT_EQ(form.TXT_res_1->text(), "720p");
    // The last sample grades the zone of its index.
    EXPECT_EQ(form.TXT_IndValue_2->text(), "87.25%");
    EXPECT_EQ(form.TXT_IndValue_1->text(), "");
}

TEST_F(ProgressEvents, PoolErrorOpensTheChoiceOnlyAbove100Pools) {
    struct Case {
        int pools;
        bool choice;
    };
    // The two sides of the limit: 101 pools open the choice and keep the list, while 100 close the
    // list and show a toast.
    for (const Case& c : {Case{101, true}, Case{100, false}}) {
        SCOPED_TRACE(c.pools);
        openServerList(c.pools);
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsError);
        EXPECT_EQ(window->serverChoiceOpen, c.choice);
        EXPECT_EQ(speedPage().serversList.isNull(), !c.choice);
        EXPECT_EQ(overlay().mode() == OverlayMode::Toast, !c.choice);
        // Leaves the speed page, so the next round builds its list on a newly opened one.
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(ProgressEvents, PoolsAreListedOnlyWhenTheListWasAskedFor) {
    PageServersList& list = openServerList(3);
    // Overrides the action set by openServerList: pools arriving on behalf of a test must not fill
    // an open list.
    controller().pendingAction = app::ApplicationController::Test;
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.waiting());

    controller().pendingAction = app::ApplicationController::List;
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
    // The pools are already in the list, but the loading zone stays up and names their number on
    // its second line.
    EXPECT_TRUE(list.waiting());
    EXPECT_FALSE(list.form().ZONE_loading->isHidden());
    EXPECT_EQ(list.form().TXT_loading->text(), "MapsRetreivingInfo\n3");
    EXPECT_EQ(list.count(), 3);
}

TEST_F(ProgressEvents, TheFullTestMovesToTheNextPageAfterEachPart) {
    struct Case {
        const char* test;
        unsigned code;
        app::PageCode page;
    };
    using enum app::PageCode;
    // 34500 moves a full test from speed to browsing and 36000 from browsing to streaming, whereas
    // the same 34500 in a plain speed test changes nothing.
    for (const Case& c : {Case{"Full", 34500, Browse}, Case{"Full", 36000, Streaming},
                          Case{"Speed", 34500, Speed}}) {
        SCOPED_TRACE(std::string(c.test) + " " + std::to_string(c.code));
        // Starts on the page of the part that is ending: 36000 follows the browsing part, 34500
        // the speed part.
        showPage(c.code == 36000 ? Browse : Speed);
        ASSERT_TRUE(controller().launchTest(c.test));
        // Read after the round's own page change, so that only a snapshot caused by the event can
        // alter the key. The key changes with the image, which spares comparing pixels.
        const qint64 snapshot = window->motionController()->snapshot().cacheKey();
        controller().receiveFromEngine(c.code);
        EXPECT_EQ(window->currentPageCode(), c.page);
        // A slide takes a new snapshot of the page it leaves.
        EXPECT_EQ(window->motionController()->snapshot().cacheKey() != snapshot, c.page != Speed);
        // Ends each round on a page that none of the cases starts from or expects.
        ASSERT_TRUE(window->showPage(app::PageCode::FullResults));
    }
}

// While the window is torn down its overlay and bars go first, and the
// engine's events keep coming: each is still handled for what is left.
TEST_F(ProgressEvents, EventsAfterTheOverlayAndBarsAreGoneReachWhatIsLeft) {
    PageServersList& list = openServerList(3);
    // Deletes the objects directly, which clears the guarded pointers in objects(); the handlers
    // have to test those before each use.
    delete objects().overlay.data();
    delete objects().bottomBar.data();
    ASSERT_TRUE(objects().overlay.isNull());
    // Gives the handlers something to work on, a pool, an empty browsing part and an interruption,
    // so they do not return early for want of data.
    setTest(R"({"config":{"type":7},"browse":{},"interruptEvent":31100,)"
            R"("speed":{"pool":{"poolId":4}}})");
    for (const unsigned code :
         {zelto::ZeltoEventTestSpeedServersPoolsReady, zelto::ZeltoEventTestSpeedGetConfigReady,
          zelto::ZeltoEventTestBrowsePause, zelto::ZeltoEventTestStreamFetchError,
          zelto::ZeltoEventTestConfigAnalysis, zelto::ZeltoEventTestResultsPrepare,
          zelto::ZeltoEventTestLastResultReady, zelto::ZeltoEventDeviceUpdated,
          zelto::ZeltoEventTestSpeedServersPoolsError, zelto::ZeltoEventTestInterrupt}) {
        SCOPED_TRACE(code);
        // Set again before every code, since handling one event may change the pending action.
        controller().pendingAction = app::ApplicationController::List;
        controller().receiveFromEngine(code);
    }
    // The list did not depend on the overlay or the bars, so the three pools still arrived.
    EXPECT_EQ(list.count(), 3);
    // Called directly, as no event in the loop is sure to lead here. Nothing is checked
    // afterwards: returning without the deleted overlay is the whole test.
    controller().showError(app::ApplicationController::ZeltoAppErrorEngineStop);
    controller().testAbortedNetworkUnavailable("NoConnection");
}

}  // namespace
