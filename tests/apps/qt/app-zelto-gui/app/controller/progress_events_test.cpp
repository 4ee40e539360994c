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
#include "pages/page_streaming_test.h"
#include "shell/motion.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::WindowFixture;

class ProgressEvents : public WindowFixture {
protected:
    void showPage(app::PageCode code) { ASSERT_TRUE(window->showPage(code)); }
    PageSpeedTest& speedPage() { return *objects().speedPage; }
    PageBrowseTest& browsePage() { return *objects().browsePage; }
    PageStreamingTest& streamingPage() { return *objects().streamingPage; }

    void setTest(const std::string& json) {
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(json);
    }
    // Opens the speed page's server list with `count` pools in the engine.
    PageServersList& openServerList(int count) {
        showPage(app::PageCode::Speed);
        auto* list = new PageServersList(&speedPage(), window.get(), &controller());
        speedPage().serversList = list;
        std::string pools;
        for (int i = 0; i < count; ++i) {
            pools += (i ? "," : "") + std::string(R"({"poolId":)") + std::to_string(i + 1) + "}";
        }
        engine->infoRecord =
            RecordedEngine::fromJson<zelto::Info>(R"({"serversPoolsList":[)" + pools + "]}");
        controller().pendingAction = app::ApplicationController::List;
        return *list;
    }
};

TEST_F(ProgressEvents, SpeedFiguresAreFiveWideAndMissingTcpFiguresADash) {
    showPage(app::PageCode::Speed);
    setTest(R"({"config":{"type":4},"speed":{"download":{"peak":95.5,)"
            R"("averageExcludingSlowStart":1234.5,"tcpPacketLoss":0,"tcpLoadedLatency":-1,)"
            R"("tcpLoadedJitter":2.25},"upload":{"peak":-1.5,"averageExcludingSlowStart":0,)"
            R"("tcpLoadedLatency":12.3456,"tcpLoadedJitter":0},)"
            R"("latency":{"minimum":9.96,"average":12.345,"jitter":0.5}}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadStatsReady);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedUploadStatsReady);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedLatencyStatsReady);
    EXPECT_EQ(speedPage().record.of("showDownloadResult"),
              QStringList{"showDownloadResult(95.50| 1235|-|-|2.250)"});
    EXPECT_EQ(speedPage().record.of("showUploadResult"),
              QStringList{"showUploadResult(-1.50|0.000|12.35|-)"});
    EXPECT_EQ(speedPage().record.of("showLatencyResult"),
              QStringList{"showLatencyResult(9.9600|12.3450|0.50000)"});
}

TEST_F(ProgressEvents, SamplesAreHandedOverWholeEachTime) {
    showPage(app::PageCode::Speed);
    setTest(
        R"({"config":{"type":4,"speed":{"download":{"duration":3000},"latency":{"samples":5}}},)"
        R"("speed":{"download":{"samples":[{"bitrate":1},{"bitrate":2},{"bitrate":3}]},)"
        R"("latency":{"samples":[{"latency":10.5},{"latency":11}]}}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadConnect);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedDownloadNewSample);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedLatencyStartSample);
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedLatencyNewSample);
    EXPECT_EQ(speedPage().record.calls(),
              (QStringList{"setStatusText(ServerConnection)", "startTransfer(3000|download)",
                           "setStatusText(DataReception)", "addBitrateSamples(3)",
                           "startLatency(5)", "showLatencyProgress(10.5,11)"}));
    EXPECT_EQ(topBar().record.of("showTestEvent"),
              (QStringList{"showTestEvent(32030)", "showTestEvent(34100)"}));
}

TEST_F(ProgressEvents, BrowseProgressIsTheShareOfTheConfiguredPages) {
    struct Case {
        int urls;
        int samples;
        const char* progress;
    };
    for (const Case& c : {Case{5, 3, "setProgress(60)"}, Case{3, 3, "setProgress(100)"},
                          Case{8, 2, "setProgress(25)"}}) {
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
        EXPECT_EQ(browsePage().record.of("setProgress"), QStringList{c.progress});
        EXPECT_EQ(browsePage().record.of("showUrlResults").size(), 1);
        ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    }
}

TEST_F(ProgressEvents, BrowseConfigurationWithoutPagesHandsNoList) {
    showPage(app::PageCode::Browse);
    setTest(R"({"config":{"type":5}})");
    controller().pendingAction = app::ApplicationController::Test;
    controller().receiveFromEngine(zelto::ZeltoEventTestBrowseGetConfigReady);
    EXPECT_EQ(browsePage().record.calls(), QStringList{"setStatus(false|true|GetServerConfig)"});
}

TEST_F(ProgressEvents, StreamsAndVideoSamplesReachTheStreamingPage) {
    showPage(app::PageCode::Streaming);
    const Ui::StreamingTest& form = streamingPage().form();
    controller().receiveFromEngine(zelto::ZeltoEventTestStreamGetConfigReady);
    EXPECT_EQ(form.TXT_res_0->text(), "");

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
    for (const Case& c : {Case{101, true}, Case{100, false}}) {
        SCOPED_TRACE(c.pools);
        PageServersList& list = openServerList(c.pools);
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsError);
        EXPECT_EQ(window->serverChoiceOpen, c.choice);
        EXPECT_EQ(speedPage().serversList.isNull(), !c.choice);
        EXPECT_EQ(overlay().mode() == OverlayMode::Toast, !c.choice);
        ASSERT_TRUE(window->showPage(app::PageCode::Browse));
    }
}

TEST_F(ProgressEvents, PoolsAreListedOnlyWhenTheListWasAskedFor) {
    PageServersList& list = openServerList(3);
    controller().pendingAction = app::ApplicationController::Test;
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.waiting());

    controller().pendingAction = app::ApplicationController::List;
    controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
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
    for (const Case& c : {Case{"Full", 34500, Browse}, Case{"Full", 36000, Streaming},
                          Case{"Speed", 34500, Speed}}) {
        SCOPED_TRACE(std::string(c.test) + " " + std::to_string(c.code));
        showPage(c.code == 36000 ? Browse : Speed);
        ASSERT_TRUE(controller().launchTest(c.test));
        const qint64 snapshot = window->motionController()->snapshot().cacheKey();
        controller().receiveFromEngine(c.code);
        EXPECT_EQ(window->currentPageCode(), c.page);
        // A slide takes a new snapshot of the page it leaves.
        EXPECT_EQ(window->motionController()->snapshot().cacheKey() != snapshot, c.page != Speed);
        ASSERT_TRUE(window->showPage(app::PageCode::FullResults));
    }
}

}  // namespace
