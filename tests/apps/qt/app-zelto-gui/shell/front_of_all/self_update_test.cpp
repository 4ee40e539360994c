// The overlay's action button and what closing a panel leads to: the
// program's end through the window's close path when nothing waits, the
// start-up chain after a passed-over version, the page that waited; and the
// self-update: the download's progress, the installer's start that ends the
// program, a retry when it does not start, a cancel that brings the offer
// back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/data_folders/app_paths.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/support/qt_printers.h"
#include "overlay_fixture.h"
#include "shell/motion.h"
#include "shell/progress_bar.h"
#include "support/peers/http_peer.h"

namespace {

using zelto_gui_test::KeyTexts;
using zelto_gui_test::OverlayFixture;
using zelto_gui_test::RecordedEngine;
using Type = app::ApplicationController::cliType;

// Adds to the fixture what these tests share: a second window after one has closed, configuration
// replies without a network, and an event loop that cannot hang. The engine belongs to the window;
// `engine` only points at it.
class SelfUpdate : public OverlayFixture {
protected:
    // A window as the program opens it again, for a case that closes the
    // last one.
    void reopenWindow() {
        // The old window goes first and takes its engine along, so `engine` dangles until it is
        // set again below. The new pointer has to be taken before the unique_ptr is moved into the
        // window.
        window.reset();
        auto recorded = std::make_unique<RecordedEngine>();
        engine = recorded.get();
        window = std::make_unique<app::MainWindow>(0, app::AppPaths::instance().dataDir(),
                                                   app::AppPaths::instance().tempDir(),
                                                   std::move(recorded));
        overlay().showPanel(OverlayMode::Closed, "start-up screen closed");
    }
    // Looks for the exact text anywhere in the record; it says nothing about the order of
    // commands.
    bool engineCommand(const std::string& command) const {
        return std::find(engine->commands.begin(), engine->commands.end(), command) !=
               engine->commands.end();
    }
    // The application configuration as the web service sends it.
    void receiveConfig(const QString& newApp) {
        // The start-up steps are swapped for a single dummy step while the reply is handled and
        // put back afterwards, so a caller finds its own list unchanged. `newApp` is inserted as
        // raw JSON and must be a whole object.
        const QStringList steps = controller().startupSteps;
        controller().startupSteps = {"waiting"};
        controller().webServices->returnWebservice(
            "getAppConfig", "{}", R"({"EULAVersion":"1","NewApp":)" + newApp + "}", 0);
        controller().startupSteps = steps;
    }
    // Runs the event loop until something ends it: its exit code, or 99
    // when nothing did within 10 s.
    static int loopEnd() {
        // The guard is local, so a timer that did not fire dies on return and cannot end a later
        // loop.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        return QCoreApplication::exec();
    }

    // The overlay puts the offer and retry texts in capitals (Download becomes DOWNLOAD) but shows
    // Cancel and Install as they are; the expectations below depend on that difference.
    const KeyTexts texts{{{"Download", "Download"},
                          {"Retry", "Retry"},
                          {"map_last_update", "New version"},
                          {"button_cancel", "Cancel"},
                          {"button_install", "Install"},
                          {"update_downloading", "Downloading"},
                          {"update_install_now", "Install now?"},
                          {"UnitMio", "MiB"}}};
};

TEST_F(SelfUpdate, TheActionButtonOfEachCode) {
    enum class Click { download, close, none };
    struct Case {
        // The code picks the button: 0 and 560 both lead to a download but only 0 changes the
        // title, 520 closes, and 130 stands for a code that gets no button.
        int code;
        const char* text;  // null: no button
        bool title;
        Click click;
    };
    const Case cases[] = {
        {0, "DOWNLOAD", true, Click::download},
        {560, "RETRY", false, Click::download},
        {520, "CLOSE", false, Click::close},
        {130, nullptr, false, Click::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The start-up screen's pulsing bar gives way to the button.
        overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
        topBar().setTitle("before");
        overlay().setActionButton(c.code);
        EXPECT_TRUE(form().bar->isHidden());
        // Here the pulse is dropped altogether, whereas closing the panel only pauses it.
        EXPECT_EQ(form().bar->pulseAnimation(), nullptr);
        // Back to the form's own place, from the start-up screen's (205, 350, 591, 51).
        EXPECT_EQ(form().message->geometry(), QRect(205, 370, 591, 71));
        EXPECT_EQ(topTitle(), c.title ? "New version" : "before");
        EXPECT_EQ(form().action->isHidden(), c.text == nullptr);
        // A button also marks the panel as one to return from when it closes; without a button the
        // mark stays off.
        EXPECT_EQ(overlay().returnAfterClose(), c.text != nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(form().action->text(), c.text);
            form().action->click();
        }
        switch (c.click) {
            case Click::download:
                // The same button changes its role with the state, so it must now cancel. No event
                // has been processed since the click, so this is the state before any reply.
                EXPECT_EQ(form().action->text(), "Cancel");
                EXPECT_EQ(form().message->text(), "Downloading");
                EXPECT_TRUE(form().cross->isHidden());
                EXPECT_FALSE(form().bar->isHidden());
                // The form's bar grows from the centre, which suits the pulse; a download fills it
                // from the left.
                EXPECT_EQ(form().bar->direction(), "Left");
                break;
            case Click::close:
                EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
                break;
            case Click::none:
                EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
                break;
        }
        overlay().showPanel(OverlayMode::Closed, "closed");
    }
}

// Closing has two routes: without a running engine the program can end at once, with one it has to
// wait until the engine reports its stop. Both must end the loop with code 0.
TEST_F(SelfUpdate, ClosingAnErrorWithNothingToGoBackToEndsTheProgramThroughTheWindow) {
    for (const bool engineRunning : {false, true}) {
        SCOPED_TRACE(engineRunning ? "engine running" : "engine not started");
        reopenWindow();
        if (engineRunning) {
            bindEngine();
            // With tests reported as active, the window has to stop them before it stops the
            // engine, which is why both commands are expected.
            engine->infoRecord = RecordedEngine::fromJson<zelto::Info>(R"({"testsActive":true})");
        }
        overlay().showPanel(OverlayMode::FullWindowError, "AE520");
        overlay().setActionButton(520);
        // The click has to happen inside the running loop, because QCoreApplication::exit() has no
        // effect before exec() starts. Capturing by reference is fine, as the loop runs within
        // this round.
        QTimer::singleShot(0, window.get(), [&] {
            form().action->click();
            EXPECT_TRUE(window->isClosing());
            if (engineRunning) {
                // The loop ends when the engine reports its stop.
                EXPECT_TRUE(engineCommand("stopTests(Application closed)"));
                EXPECT_TRUE(engineCommand("stopEngine()"));
                controller().receiveFromEngine(zelto::ZeltoEventEngineStop);
            }
        });
        // 99 would mean that the guard ended the loop because closing did not.
        EXPECT_EQ(loopEnd(), 0);
    }
}

// The offer is opened by the start-up chain's own version step, so closing it has to hand control
// back to that chain instead of ending the program.
TEST_F(SelfUpdate, ClosingAPassedOverOfferGoesOnWithTheStartUpChain) {
    receiveConfig(R"({"Version":"2.16.0.0"})");
    controller().startupSteps = {"CheckVersion", "after the offer"};
    controller().initializeAC_nextStep();
    ASSERT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
    ASSERT_EQ(actionShown(), "DOWNLOAD");

    form().cross->click();
    EXPECT_EQ(controller().currentStep, "after the offer");
    // Passing over the offer empties the version in the configuration the web service holds, so
    // that reply no longer names a new one.
    EXPECT_TRUE(controller().webServices->appConfigReply()->NewApp()->Version().isEmpty());
    EXPECT_FALSE(window->isClosing());
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
}

TEST_F(SelfUpdate, ClosingAPanelThatWasToReturnOpensThePageThatWaited) {
    struct Case {
        app::PageCode current, previous;
        Type type;
        app::PageCode page;
    };
    using enum app::PageCode;
    // The last test type's page is the default test type's: speed in a fresh store.
    const Case cases[] = {
        {None, None, Type::Speed, Speed},       {History, None, Type::None, History},
        {None, Settings, Type::None, Settings}, {None, About, Type::None, About},
        {Contact, None, Type::None, None},      {None, FullResults, Type::None, Speed},
        {Browse, None, Type::Browse, Browse},   {Results, None, Type::None, None},
    };
    // The codes are set directly, without opening a page. A current page such as History is opened
    // again; with none, a previous one such as Settings is used; a previous FullResults leads to
    // the default test's page, Speed. Contact and Results as current pages lead to None.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " after " << c.previous);
        window->setCurrentPageCode(c.current);
        window->setPreviousPageCode(c.previous);
        controller().requestedTestType = c.type;
        overlay().showPanel(OverlayMode::MessageBox, "message", true);
        form().cross->click();
        EXPECT_EQ(window->currentPageCode(), c.page);
        EXPECT_FALSE(window->isClosing());
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    }
}

TEST_F(SelfUpdate, TheDownloadShowsItsProgressAndTheStartedInstallerEndsTheProgram) {
    using zelto_test::peers::HttpPeer;
    using zelto_test::peers::Reply;
    // 17 bytes repeated 4000 times make 68,000 bytes. As a script it still ends at its first `exit
    // 0`, so starting it does nothing else.
    const QByteArray installer = QByteArray("#!/bin/sh\nexit 0\n").repeated(4000);
    HttpPeer peer;
    peer.set_default_reply(Reply::ok(installer.toStdString()));
    // The checksum is computed from the same bytes the peer serves, so the download passes its
    // check; the peer's default reply answers whatever path is asked for.
    receiveConfig(
        QString(R"({"Version":"2.16.0.0","FileURL":"%1","FileURLChecksum":"%2",)"
                R"("FileURLChecksumType":"SHA256"})")
            .arg(QString::fromStdString(peer.url("/files/zelto-setup")),
                 QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()));
    overlay().showPanel(OverlayMode::PanelBelowTopBar, "offer");
    overlay().setActionButton(0);

    form().action->click();
    EXPECT_TRUE(controller().updateDownloading);
    // The flag is set by the click and cleared when the download ends; the wait runs the loop in
    // which the transfer takes place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller().updateDownloading; }, 20000));
    // The last progress shown was the whole file.
    ASSERT_NE(form().bar->barItem(), nullptr);
    EXPECT_EQ(form().bar->barItem()->rect().width(), 901);
    EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
    EXPECT_EQ(form().action->text(), "Install");
    EXPECT_EQ(form().message->text(), "Install now?");
    EXPECT_TRUE(form().bar->isHidden());
    EXPECT_TRUE(form().percentage->isHidden());
    EXPECT_FALSE(form().cross->isHidden());
    // The file has to be executable before the second click, which starts it and closes the
    // window.
    ASSERT_TRUE(QFileInfo(controller().updateFilePath()).isExecutable());

    form().action->click();
    EXPECT_TRUE(window->isClosing());
}

TEST_F(SelfUpdate, AnInstallerThatDoesNotStartLeavesTheProgramOnARetry) {
    struct Case {
        const char* name;
        bool written;
    };
    // Without a checked download nothing starts, whatever lies where a
    // download would go.
    for (const Case& c : {Case{"no file", false}, Case{"a file never downloaded", true}}) {
        SCOPED_TRACE(c.name);
        if (c.written) {
            const QString folder = app::AppPaths::instance().dataDir() + "update-abcdef";
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(folder + "/zelto-setup");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            // The planted file could be run, so the refusal in this case cannot come from its
            // permissions.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        overlay().showPanel(OverlayMode::PanelBelowTopBar, "offer");
        // Calls the end-of-download handler with no reply, so the button is clicked without any
        // download having been made.
        overlay().replyFinishedUpdate(nullptr);
        form().action->click();
        EXPECT_FALSE(window->isClosing());
        EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
        EXPECT_FALSE(form().action->isHidden());
        EXPECT_EQ(form().action->text(), "RETRY");
        overlay().showPanel(OverlayMode::Closed, "closed");
    }
}

TEST_F(SelfUpdate, TheProgressShowsTheShareAndTheSizes) {
    struct Case {
        qlonglong received, total;
        qreal width;
        const char* sizes;
    };
    // The first row is 5.5 of 10 MiB: 55 % of 901 is 495.55, cut to 495, and 5.5 MiB is shown as
    // 5. An unknown total of -1 gives an empty bar and two zeros. When more arrives than
    // announced, the bar stops at 901 while the text still says 20.
    const Case cases[] = {
        {5767168, 10485760, 495, "5 / 10 MiB"},  // 55 % of 901 px
        {0, -1, 0, "0 / 0 MiB"},                 // size not known yet
        {20971520, 10485760, 901, "20 / 10 MiB"},
    };
    overlay().showPanel(OverlayMode::PanelBelowTopBar, "offer");
    overlay().setActionButton(0);
    form().action->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes);
        overlay().progressBarUpdate(c.received, c.total);
        ASSERT_NE(form().bar->barItem(), nullptr);
        EXPECT_EQ(form().bar->barItem()->rect(), QRectF(0, 0, c.width, 5));
        EXPECT_EQ(form().percentage->text(), c.sizes);
        EXPECT_FALSE(form().percentage->isHidden());
        // The message moves up and gets shorter, ending at y = 401, because in its form place (370
        // to 441) it would overlap the sizes at y = 405.
        EXPECT_EQ(form().message->geometry(), QRect(205, 350, 591, 51));
    }
}

TEST_F(SelfUpdate, TheCrossDuringADownloadBringsTheOfferBack) {
    overlay().showPanel(OverlayMode::PanelBelowTopBar, "offer");
    overlay().setActionButton(0);
    // Set by hand, so the cross sees a download under way without any network traffic; it then has
    // to cancel the download instead of closing the panel.
    controller().updateDownloading = true;
    topBar().setSubtitle("before");

    form().cross->click();
    EXPECT_FALSE(controller().updateDownloading);
    EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
    EXPECT_EQ(actionShown(), "DOWNLOAD");
    // The top bar is not reset as a closing overlay resets it.
    EXPECT_EQ(topSubtitle(), "before");
}

}  // namespace
