// The handler of engine events: which events change only the last event
// code, the disabled tests, interrupted tests, the end of a test with its
// history row, the network texts and the engine's stop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/stores/history_database.h"
#include "apps/support/qt_printers.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/root_menu_bottom.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::shownTexts;
using zelto_gui_test::WindowFixture;

// Sends event codes to the controller as the engine would and checks what each leaves behind: the
// overlay's mode and text, the last event code, the disabled flags, the bottom bar and the stored
// history. The codes carry no data, so a test first fills the recorded engine's test, result or
// network record and only then calls receiveFromEngine. The order of events counts, since an
// earlier one can decide what a later one does. Tests that loop over cases keep one window
// throughout and therefore put the overlay, the flags or the history back before a round that
// depends on them.
class EventDispatch : public WindowFixture {
protected:
    // The name must be the object name of a QLabel under the bottom bar: findChild gives null when
    // nothing matches, and its result is used at once.
    QString bottomText(const char* name) const {
        return bottomBar().findChild<QLabel*>(name)->text();
    }
    // The bottom bar's texts, from the network glyph to the location source.
    QStringList bottomTexts() const {
        // The glyph sits on a button, which bottomText's search for a QLabel would not find. It
        // has to stay first, as the network test reads it at index 0.
        return {bottomBar().findChild<QPushButton*>("LOGO_menuBottom_infos")->text(),
                bottomText("TXT_menuBottom_infos_net"), bottomText("TXT_menuBottom_infos_hard"),
                bottomText("TXT_menuBottom_coos"), bottomText("TXT_menuBottom_coos_method")};
    }
};

TEST_F(EventDispatch, CodesWithoutReactionOnlyBecomeTheLastCode) {
    for (const unsigned code : {20100u, 26500u, 99999u, 32500u, 36400u, 27500u}) {
        SCOPED_TRACE(code);
        // Every place a reaction could write to gets a known text first. The bars are read back
        // only after that, so the comparison does not depend on how the setters format "before".
        overlay().showPanel(OverlayMode::Closed, "before");
        bottomBar().setNetworkInfo(2010, "before", {});
        bottomBar().setHardwareInfo("before", {}, {}, {});
        bottomBar().setLocationInfo("before", "before");
        const QStringList bottom = bottomTexts();
        const QStringList top = shownTexts(topBar());
        controller().receiveFromEngine(code);
        EXPECT_EQ(static_cast<unsigned>(controller().lastEventCode), code);
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
        EXPECT_EQ(overlay().text(), "before");
        EXPECT_EQ(bottomTexts(), bottom);
        EXPECT_EQ(shownTexts(topBar()), top);
    }
}

TEST_F(EventDispatch, TestDisabledMarksOnlyTheTestWhoseConfigurationCameJustBefore) {
    // The code sent just before the disabled event, and the flags expected to be set after it.
    struct Case {
        unsigned before;
        bool browse;
        bool stream;
    };
    // 35010 followed by the disabled event sets only browseDisabled, and 36010 only
    // streamDisabled. 35000, though close to 35010, sets neither, yet the message appears in all
    // three rounds.
    for (const Case& c :
         {Case{35010, true, false}, Case{36010, false, true}, Case{35000, false, false}}) {
        SCOPED_TRACE(c.before);
        // The same controller serves all the rounds, so a flag left by the 35010 round could pass
        // for an effect of 36010.
        controller().browseDisabled = false;
        controller().streamDisabled = false;
        controller().receiveFromEngine(c.before);
        controller().receiveFromEngine(zelto::ZeltoEventTestDisabled);
        EXPECT_EQ(controller().browseDisabled, c.browse);
        EXPECT_EQ(controller().streamDisabled, c.stream);
        EXPECT_EQ(overlay().mode(), OverlayMode::LiveViewMessage);
    }
}

TEST_F(EventDispatch, TheUsersCancelWhileClosingShowsTheToastAndKeepsTheLastCode) {
    engine->testRecord =
        RecordedEngine::fromJson<zelto::Test>(R"({"interruptEvent":21100,"interruptStep":32100})");
    // Gives the last code a known value, which the interruption below must not replace.
    controller().receiveFromEngine(zelto::ZeltoEventTestNoMoreTests);
    // Closing comes before the interruption: with the window open, as in the next test, the
    // interrupt event does become the last code.
    window->close();
    controller().receiveFromEngine(zelto::ZeltoEventTestInterrupt);
    EXPECT_EQ(overlay().mode(), OverlayMode::Toast);
    EXPECT_EQ(overlay().text(), "TestCanceled");
    EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventTestNoMoreTests);
}

TEST_F(EventDispatch, AnInterruptionByTheNetworkShowsTheCancelMessageForItsStep) {
    struct Case {
        int step;
        bool shown;
    };
    // The interrupting event is 26000 in every round, so the step alone decides: 32030, 36720 and
    // 34010 open the message box, 32100 and 37000 leave the overlay closed.
    for (const Case& c : {Case{32030, true}, Case{36720, true}, Case{34010, true},
                          Case{32100, false}, Case{37000, false}}) {
        SCOPED_TRACE(c.step);
        // Without this the box of an earlier round would still be open when the two silent steps
        // are checked.
        overlay().showPanel(OverlayMode::Closed, "reset");
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
            R"({"interruptEvent":26000,"interruptStep":)" + std::to_string(c.step) + "}");
        controller().receiveFromEngine(zelto::ZeltoEventTestInterrupt);
        EXPECT_EQ(overlay().mode(), c.shown ? OverlayMode::MessageBox : OverlayMode::Closed);
        EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventTestInterrupt);
    }
}

// A run the engine ended itself (its latency server lost: 34440 at the step
// 34400, as a pool whose first server is a closed port ends; an error of the
// latency samples; a web-service error) went back to its start with neither
// result nor message, its result saved all the same: the message says how it
// ended and stays over the stored result.
TEST_F(EventDispatch, ARunTheEngineEndedItselfSaysHowItEnded) {
    struct Case {
        int event;
        int step;
    };
    // Three different pairs of event and step must all end in the same message, so the text cannot
    // depend on one particular code.
    for (const Case& c : {Case{34440, 34400}, Case{34300, 34000}, Case{26500, 37000}}) {
        SCOPED_TRACE(c.event);
        overlay().showPanel(OverlayMode::Closed, "reset");
        // The test's own status is 1004 while the result below has 1001, the status with which a
        // result is taken into the history.
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
            R"({"globalStatus":1004,"config":{"type":4},"interruptEvent":)" +
            std::to_string(c.event) + R"(,"interruptStep":)" + std::to_string(c.step) + "}");
        // The event code doubles as the result id, which gives each round a row that can be told
        // from the others.
        engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(
            R"({"resultId":)" + std::to_string(c.event) +
            R"(,"globalStatus":1001,"dateStart":1706702400,"config":{"type":4}})");
        // The overlay is checked only after the whole closing sequence: the message opened by the
        // interruption has to outlast the preparation of the results, the stored result and the
        // end of the tests.
        controller().receiveFromEngine(zelto::ZeltoEventTestInterrupt);
        controller().receiveFromEngine(zelto::ZeltoEventTestResultsPrepare);
        controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);
        controller().receiveFromEngine(zelto::ZeltoEventTestNoMoreTests);
        EXPECT_EQ(overlay().mode(), OverlayMode::MessageBox);
        EXPECT_TRUE(overlay().text().startsWith("cancel_unexpected_error<br/>TestSavedWithStatus"))
            << overlay().text().toStdString();
        const std::vector<zelto::TestResult> rows = window->historyDatabase()->load(4);
        // The history is not cleared between rounds, so the row is searched for among all those of
        // type 4 instead of being expected alone.
        EXPECT_TRUE(std::ranges::any_of(rows, [&](const zelto::TestResult& row) {
            return row.resultId() == static_cast<std::uint64_t>(c.event);
        }));
    }
}

// A run whose configuration the web service could not give never began: the
// message says the service is out of reach, and the failed upload of its
// result that follows does not replace it. A web-service error later in the
// run, and the next run's failed upload, keep their own messages.
TEST_F(EventDispatch, ARunThatCouldNotReachTheServiceSaysSo) {
    struct Case {
        int step;
        bool unreachable;
    };
    // The interrupting event is 26500 each time. At the steps 31100, 35000 and 36000 the first
    // message stays; at 37000 the failed upload's text takes its place.
    const Case cases[] = {{31100, true}, {35000, true}, {36000, true}, {37000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        overlay().showPanel(OverlayMode::Closed, "reset");
        engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
            R"({"globalStatus":1004,"config":{"type":4},"interruptEvent":26500,"interruptStep":)" +
            std::to_string(c.step) + "}");
        // Each round starts a run of its own, then interrupts it, and the failed upload comes last
        // because it is the event that could overwrite the message.
        controller().receiveFromEngine(zelto::ZeltoEventTestConfigAnalysis);
        controller().receiveFromEngine(zelto::ZeltoEventTestInterrupt);
        controller().receiveFromEngine(zelto::ZeltoEventTestResultsError);
        EXPECT_EQ(overlay().mode(), OverlayMode::MessageBox);
        EXPECT_EQ(overlay().text(), c.unreachable ? "CancelTestError" : "dataSentToServerKO");
    }
    // The next run's upload failing is said again.
    overlay().showPanel(OverlayMode::Closed, "reset");
    // This record holds no interruption, so the failed upload has no earlier message to give way
    // to.
    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(R"({"config":{"type":4}})");
    controller().receiveFromEngine(zelto::ZeltoEventTestConfigAnalysis);
    controller().receiveFromEngine(zelto::ZeltoEventTestResultsError);
    EXPECT_EQ(overlay().text(), "dataSentToServerKO");
}

TEST_F(EventDispatch, TheEndOfAnInterruptedTestKeepsTheLastCodeButStoresItsResult) {
    // The interruption stays in the record for the whole test, and it is what keeps the later
    // codes from becoming the last one.
    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
        R"({"interruptEvent":27100,"interruptStep":32100,"config":{"type":4}})");
    engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(
        R"({"resultId":777,"globalStatus":1001,"dateStart":1706702400,"config":{"type":4}})");
    // Sets the code that must survive 37000 and 37210.
    controller().receiveFromEngine(zelto::ZeltoEventTestNoMoreTests);
    for (const unsigned code : {37000u, 37210u}) {
        controller().receiveFromEngine(code);
        EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventTestNoMoreTests);
    }
    const std::vector<zelto::TestResult> rows = window->historyDatabase()->load(4);
    // Two codes follow the end of the tests, but only one row may result. The assertion is fatal
    // because rows[0] is read next.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].resultId(), 777u);
}

// Counts the repaints that reach the window past its frame clock: installed
// before the clock's own filter, it is asked after it.
class RepaintsPastTheClock : public QObject {
public:
    // Keeps only a reference, so the window has to outlive this object. Qt drops the filter by
    // itself when the object is destroyed.
    explicit RepaintsPastTheClock(QWidget& window) : window_(window) {
        window.installEventFilter(this);
    }
    // Of two repaints asked for back to back, how many went out: both as Qt
    // paints, no more than one while the clock holds them to its ticks.
    int ofTwo() {
        // Starts from zero on each call, so repaints the window received between two calls are not
        // counted.
        seen_ = 0;
        for (int i = 0; i < 2; ++i) {
            QEvent request(QEvent::UpdateRequest);
            // sendEvent delivers before it returns, so the filter has already counted the request,
            // and the event may live on the stack.
            QCoreApplication::sendEvent(&window_, &request);
        }
        return seen_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        seen_ += event->type() == QEvent::UpdateRequest ? 1 : 0;
        // Counts without consuming: the window still gets the event and paints.
        return false;
    }

private:
    QWidget& window_;
    int seen_ = 0;
};

TEST_F(EventDispatch, AFinishedSpeedTestIsStoredShownAndCounted) {
    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
        R"({"config":{"type":4},"speed":{"pool":{"type":"fiber","locationCity":"Lyon",)"
        R"("locationCountry":"FR","hoster":"Host","globalBandwidth":1000,"ipV6":true}}})");
    engine->networkRecord =
        RecordedEngine::fromJson<zelto::Network>(R"({"ipV6":{"address":"::1","available":true}})");
    engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(
        R"({"resultId":4242,"globalStatus":1001,"dateStart":1706702400,"config":{"type":4}})");
    // Has to be made before the test starts. Qt asks the most recently installed filter first, so
    // the clock, installing its own later, can hold a repaint back before it is counted here.
    RepaintsPastTheClock repaints(*window);
    controller().receiveFromEngine(zelto::ZeltoEventTestConfigAnalysis);
    EXPECT_TRUE(controller().testRunning);
    // Less than two rather than exactly one, as the clock may let one request through or none.
    EXPECT_LT(repaints.ofTwo(), 2) << "the window leaves the processor to the test";
    controller().receiveFromEngine(zelto::ZeltoEventTestResultsPrepare);
    // Preparing the results already lifts the limit, before the result itself arrives.
    EXPECT_EQ(repaints.ofTwo(), 2);
    controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);

    const std::vector<zelto::TestResult> rows = window->historyDatabase()->load(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].resultId(), 4242u);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Results);
    ASSERT_TRUE(objects().resultsPage);
    // A speed result opens on its analysis, with the pool's description.
    EXPECT_EQ(objects().resultsPage->currentTab(), "BUTTON_result_analyse");
    const Ui::PageResults& page = objects().resultsPage->form();
    EXPECT_TRUE(page.TXT_serverDescAdd->text().startsWith("Lyon"))
        << page.TXT_serverDescAdd->text().toStdString();
    // The sign needs both records: the pool has ipV6 set and the network lists an available IPv6
    // address.
    EXPECT_FALSE(page.LOGO_IPv6_Server->isHidden());
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventTestLastResultReady);
}

TEST_F(EventDispatch, OnlyCompleteSuccessfulResultsReachTheHistory) {
    struct Case {
        const char* result;
        std::size_t rows;
    };
    // An id of 0 keeps out a result with status 1001, and status 1004 keeps out one with the id 5.
    // Only the id 6 with 1001 meets both conditions and gives a row.
    for (const Case& c : {Case{R"({"resultId":0,"globalStatus":1001})", 0},
                          Case{R"({"resultId":5,"globalStatus":1004})", 0},
                          Case{R"({"resultId":6,"globalStatus":1001})", 1}}) {
        SCOPED_TRACE(c.result);
        // The check counts all rows of type 5, so each round has to begin with none.
        window->historyDatabase()->clear();
        // Inserts the configuration right after the opening brace, giving
        // {"config":{"type":5},"resultId":0,...}; hence the comma at the end of the inserted text.
        // The type must match the one load asks for.
        engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(
            std::string(c.result).insert(1, R"("config":{"type":5},)"));
        controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);
        EXPECT_EQ(window->historyDatabase()->load(5).size(), c.rows);
    }
}

TEST_F(EventDispatch, NetworkTextsNameEachProviderOnce) {
    struct Case {
        const char* network;
        int type;  // shown as its glyph
        const char* provider;
    };
    // One provider stands alone, the same name on IPv4 and IPv6 is written once, two different
    // names are joined as "Four / Six" with IPv4 first, and no provider at all gives an empty
    // text.
    const Case cases[] = {
        {R"({"type":2003,"ipV6":{"ispName":"Six","technology":"fiber"}})", 2003, "Six"},
        {R"({"type":2003,"ipV4":{"ispName":"Same","technology":"dsl"},)"
         R"("ipV6":{"ispName":"Same","technology":"fiber"}})",
         2003, "Same"},
        {R"({"type":2001,"ipV4":{"ispName":"Four","technology":"dsl"},)"
         R"("ipV6":{"ispName":"Six","technology":"fiber"}})",
         2001, "Four / Six"},
        {R"({"type":2000})", 2000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        engine->networkRecord = RecordedEngine::fromJson<zelto::Network>(c.network);
        // Neither 2010 nor "before" occurs in a case, so an event that left the bar alone would
        // fail both checks, even where the expected provider is empty.
        bottomBar().setNetworkInfo(2010, "before", {});
        controller().receiveFromEngine(zelto::ZeltoEventNetworkDisconnection);
        EXPECT_EQ(bottomTexts()[0], shell::networkGlyph(c.type));
        EXPECT_EQ(bottomText("TXT_menuBottom_infos_net"), c.provider);
    }
}

TEST_F(EventDispatch, NetworkLossWithoutTestOrServerListDoesNothing) {
    overlay().showPanel(OverlayMode::Closed, "before");
    // The pending action is a test, not the server list, and no test has been started, so neither
    // condition for a reaction holds.
    controller().pendingAction = app::ApplicationController::Test;
    controller().receiveFromEngine(zelto::ZeltoEventNetworkUnavailable);
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    EXPECT_EQ(overlay().text(), "before");
    EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventNetworkUnavailable);
}

TEST_F(EventDispatch, TheEnginesStopShowsItsErrorAndEndsTheLoop) {
    // A delay of 0 runs the call once exec() is processing events. Sent before exec(), the stop
    // would have no running loop to end.
    QTimer::singleShot(0, window.get(),
                       [this] { controller().receiveFromEngine(zelto::ZeltoEventEngineStop); });
    // A loop that does not end by itself fails the test after 10 s.
    QTimer::singleShot(10000, window.get(), [] { QCoreApplication::exit(99); });
    // 0 can only come from the engine's stop, as the fallback timer leaves with 99.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(overlay().mode(), OverlayMode::FullWindowError);
    EXPECT_EQ(actionShown(), "");
}

}  // namespace
