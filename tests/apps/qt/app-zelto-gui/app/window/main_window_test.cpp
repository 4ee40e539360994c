// The main window: closing with and without a running engine, page changes
// and the root menu's entries, the form it builds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "account/page_account.h"
#include "account/page_contact.h"
#include "account/page_info.h"
#include "account/page_parameters.h"
#include "account/page_user.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/qt_printers.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::WindowFixture;

// Checks how the main window closes, changes pages and builds its form, using a recording engine
// in place of a real one. The closing tests run the application's event loop: closing ends it at
// once when no engine is running, otherwise the loop lasts until the engine's stop event arrives.
// The order of the recorded commands shows what the window asked for. The page and menu tests need
// no loop, as they call the window directly and read the resulting state from the window, its bars
// and the controller.
class MainWindowTest : public WindowFixture {
protected:
    // Runs the application's loop with `action` posted; the loop's result,
    // or 99 when it did not end within 10 s.
    template <typename Action>
    int runLoop(Action action) {
        // The action has to run inside exec(): an exit requested before the loop starts has no
        // effect, and the loop would then last until the guard ends it with 99. This first timer
        // is not cancelled by an early end, so in a test with two loops the ten seconds count from
        // the first.
        QTimer::singleShot(0, window.get(), action);
        QTimer::singleShot(10000, window.get(), [] { QCoreApplication::exit(99); });
        return QCoreApplication::exec();
    }
};

TEST_F(MainWindowTest, ClosingAnEngineNeverStartedEndsTheLoopAtOnce) {
    EXPECT_EQ(runLoop([this] { window->close(); }), 0);
    EXPECT_TRUE(window->isClosing());
}

TEST_F(MainWindowTest, ClosingAfterAFailedStartEndsTheLoopAtOnce) {
    bindEngine();
    // Binding alone makes the controller regard the engine as running; the critical error below
    // has to take that back, or the close would wait for a stop event.
    EXPECT_TRUE(controller().engineRunning());
    // A failed start arrives once the engine has stopped again.
    controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
    EXPECT_EQ(runLoop([this] { window->close(); }), 0);
    // The engine is already down, so no stop may be requested either.
    EXPECT_EQ(std::count(engine->commands.begin(), engine->commands.end(), "stopEngine()"), 0);
}

TEST_F(MainWindowTest, ClosingAfterTheEngineStoppedEndsTheLoopAtOnce) {
    bindEngine();
    // The engine's own state is set before its event is delivered, so that whoever asks the engine
    // while handling the event gets a matching answer.
    engine->isActive = true;
    controller().receiveFromEngine(zelto::ZeltoEventEngineStart);
    // The stop's own event ended its loop; a later close must not wait for
    // another.
    EXPECT_EQ(runLoop([this] {
                  engine->isActive = false;
                  controller().receiveFromEngine(zelto::ZeltoEventEngineStop);
              }),
              0);
    EXPECT_EQ(runLoop([this] { window->close(); }), 0);
}

TEST_F(MainWindowTest, ClosingARunningEngineStopsTheTestThenTheEngineAndWaitsForItsStop) {
    bindEngine();
    engine->isActive = true;
    // With a test reported as active, closing has to stop the test before it stops the engine.
    engine->infoRecord = RecordedEngine::fromJson<zelto::Info>(R"({"testsActive":true})");
    controller().startupSteps.clear();
    controller().receiveFromEngine(zelto::ZeltoEventEngineStart);
    bool stopSeen = false;
    const int result = runLoop([this, &stopSeen] {
        window->close();
        // Read directly after close() returns and before the stop event is scheduled, so the
        // command must come from the closing itself.
        stopSeen = engine->commands.back() == "stopEngine()";
        // The loop goes on until the engine reports its stop.
        QTimer::singleShot(200, window.get(),
                           [this] { controller().receiveFromEngine(zelto::ZeltoEventEngineStop); });
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(stopSeen);
    const auto stopTests = std::find(engine->commands.begin(), engine->commands.end(),
                                     "stopTests(Application closed)");
    ASSERT_NE(stopTests, engine->commands.end());
    // Directly next in the list: no other command may come between stopping the test and stopping
    // the engine.
    EXPECT_EQ(*(stopTests + 1), "stopEngine()");
}

TEST_F(MainWindowTest, ShowingTheCurrentPageChangesNothing) {
    // showPage() returns true when the page changes and false when that page is already shown.
    ASSERT_TRUE(window->showPage(app::PageCode::Speed));
    PageSpeedTest* speed = objects().speedPage;
    // Again: the same page, its server choice closed and its texts redrawn.
    window->serverChoiceOpen = true;
    // Emptied by hand so that the redraw can be seen: the caption can only come back if the second
    // showPage() writes the texts again.
    speed->form().TXT_resultsDownTitle->clear();
    EXPECT_FALSE(window->showPage(app::PageCode::Speed));
    EXPECT_EQ(objects().speedPage, speed);
    EXPECT_FALSE(window->serverChoiceOpen);
    EXPECT_EQ(speed->form().TXT_resultsDownTitle->text(), "Download");
    ASSERT_TRUE(window->showPage(app::PageCode::History));
    EXPECT_FALSE(window->showPage(app::PageCode::History));
    // Leaving the page clears this pointer, so the raw pointer taken above must not be used from
    // here on.
    EXPECT_TRUE(objects().speedPage.isNull());
    // The second request for the history must not count as a change; otherwise the previous page
    // would now be the history itself.
    EXPECT_EQ(window->previousPageCode(), app::PageCode::Speed);
}

TEST_F(MainWindowTest, MenuEntriesOfTheShownTestOrHistoryChangeNothing) {
    window->openMenuPage("speed");
    ASSERT_EQ(window->currentPageCode(), app::PageCode::Speed);
    EXPECT_EQ(topBar().mode(), zelto::TestType::Speed);

    // "full" on the speed page: no page change, the bar stays.
    window->openMenuPage("full");
    EXPECT_EQ(topBar().mode(), zelto::TestType::Speed);
    // The request is not lost: the controller notes the full test while page and bar stay as they
    // are.
    EXPECT_EQ(controller().requestedTestType, app::ApplicationController::Full);

    window->openMenuPage("history");
    ASSERT_EQ(window->currentPageCode(), app::PageCode::History);
    EXPECT_TRUE(topBar().historyTabsShown());
    const QString tab = topBar().selectedHistoryTab();
    window->openMenuPage("history");
    EXPECT_TRUE(topBar().historyTabsShown());
    EXPECT_EQ(topBar().selectedHistoryTab(), tab);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::History);
}

TEST_F(MainWindowTest, TheAccountEntryShowsTheUserCardOnlyForASignedInUser) {
    window->openMenuPage("account");
    EXPECT_TRUE(objects().accountPage);
    EXPECT_FALSE(objects().userPage);
    // Leaves the account page first, so that the next account entry has to choose its page anew
    // for the user set in between.
    window->openMenuPage("contact");
    rootMenu().setUser("someone", 3, 1);
    window->openMenuPage("account");
    EXPECT_TRUE(objects().userPage);
    EXPECT_FALSE(objects().accountPage);
}

TEST_F(MainWindowTest, TheFormHasItsZonesAndTheOverlayShowsTheStart) {
    EXPECT_EQ(window->size(), QSize(1000, 680));
    for (const char* name :
         {"ZONE_FrontOfAll", "ZONE_prevPage", "PICT_saved", "TXT_loader", "LOADER_", "ZONE_infos",
          "ZONE_RootMenuBottom", "ZONE_RootMenu", "ZONE_RootMenuTop", "ZONE_encapsuler",
          "ZONE_results", "ZONE_coosTooltip", "ZONE_CoosChoice", "TXT_philactere"}) {
        // The lookup goes by object name through all levels of children, so renaming a zone in the
        // form breaks it.
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(window->form().encapsuler->geometry(), QRect(0, 80, 1000, 550));
    // Its x of -320 puts the closed menu beyond the window's left edge; opening means moving it to
    // 0.
    EXPECT_EQ(window->form().rootMenu->pos(), QPoint(-320, 50));
    EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
    EXPECT_EQ(overlay().text(), "Loading");
    EXPECT_EQ(controller().pendingAction, app::ApplicationController::Gui);
}

TEST_F(MainWindowTest, TheMenuOpensOverTheResults) {
    // childAt() returns the topmost visible child, so the start-up overlay has to be gone before
    // the menu and the results can be compared.
    overlay().showPanel(OverlayMode::Closed, QString());
    window->showResults(app::PageCode::Browse);
    QWidget* menu = window->form().rootMenu;
    menu->move(0, menu->y());
    for (const QPoint point : {QPoint(100, 150), QPoint(100, 400)}) {
        ASSERT_TRUE(window->form().results->geometry().contains(point));
        QWidget* shown = window->childAt(point);
        ASSERT_NE(shown, nullptr);
        QString chain;
        // Collects the names from the hit widget up to the window, so that a failure tells what
        // covered the menu.
        for (QWidget* w = shown; w != nullptr; w = w->parentWidget()) {
            chain += w->objectName() + "/";
        }
        // isAncestorOf() is false for the widget itself, hence the separate comparison for a hit
        // on the menu's own background.
        EXPECT_TRUE(shown == menu || menu->isAncestorOf(shown))
            << point.y() << ": " << chain.toStdString();
    }
}

TEST_F(MainWindowTest, TheRootMenuDoesNotOpenDuringATest) {
    bindEngine();
    // The engine's info is consulted on each call, so replacing the record is enough to let the
    // same request through afterwards.
    engine->infoRecord = RecordedEngine::fromJson<zelto::Info>(R"({"testsActive":true})");
    window->showMainMenu(true);
    EXPECT_FALSE(window->isMainMenuOpen());
    engine->infoRecord = RecordedEngine::fromJson<zelto::Info>(R"({"testsActive":false})");
    window->showMainMenu(true);
    EXPECT_TRUE(window->isMainMenuOpen());
}

}  // namespace
