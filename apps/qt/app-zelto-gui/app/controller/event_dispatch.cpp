// The application controller's handler of engine events: the engine's start
// and stop, the device, location and network records, the test lifecycle and
// the results. The events of running tests are progress_events.cpp.
#include <QCoreApplication>
#include <QTimer>
#include <utility>

#include "account/hardware_infos.h"
#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/controller/storage_set_aside.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "history/cell_history_texts.h"
#include "pages/page_browse_test.h"
#include "pages/page_speed_test.h"
#include "pages/page_streaming_test.h"
#include "results/page_results.h"
#include "results/results_full.h"
#include "shell/display_helpers.h"
#include "shell/front_of_all.h"
#include "shell/motion.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"

namespace app {
namespace {

// The main window's page of an engine test type; None for a type without.
PageCode pageCodeOf(zelto::TestType type) {
    // Callers take None as a sign to leave the results pages alone: no new page when the test
    // begins, none shown when its result is in.
    switch (type) {
        case zelto::TestType::Full:
            return PageCode::FullResults;
        case zelto::TestType::Speed:
            return PageCode::Speed;
        case zelto::TestType::Browse:
            return PageCode::Browse;
        case zelto::TestType::Streaming:
            return PageCode::Streaming;
        default:
            return PageCode::None;
    }
}

// No test counts as not interrupted, so callers go on and must still check for a missing test
// themselves.
bool interrupted(const std::optional<zelto::Test>& test) {
    return test && test->interruptEvent() != zelto::ZeltoEventNone;
}

// The interruption steps that were the network's or the web service's fault.
bool networkStep(zelto::EventType step) {
    // Judges by the step alone, whatever event caused the interruption. A run stopped at
    // ZeltoEventTestSpeedUploadStats counts as a network fault even if the event was not a network
    // one.
    switch (step) {
        case zelto::ZeltoEventTestSpeedGetConfig:
        case zelto::ZeltoEventTestSpeedDownloadConnect:
        case zelto::ZeltoEventTestSpeedDownloadStats:
        case zelto::ZeltoEventTestSpeedUploadConnect:
        case zelto::ZeltoEventTestSpeedUploadStats:
        case zelto::ZeltoEventTestSpeedLatencyStartSampleFreeze:
        case zelto::ZeltoEventTestSpeedLatencyStatsFreeze:
        case zelto::ZeltoEventTestBrowseGetConfig:
        case zelto::ZeltoEventTestBrowseSetConfig:
        case zelto::ZeltoEventTestStreamGetConfig:
        case zelto::ZeltoEventTestStreamFetch:
        case zelto::ZeltoEventTestStreamFetchFreeze:
        case zelto::ZeltoEventTestStreamAnalyze:
        case zelto::ZeltoEventTestStreamSetConfig:
        case zelto::ZeltoEventTestStreamFetchMpdFreeze:
            return true;
        default:
            return false;
    }
}

// A run stopped at its first request, its configuration, by a failed
// web-service call: the test never began, for want of the service.
bool serviceUnreachable(const zelto::Test& test) {
    // Step and event must both match. ZeltoEventNetworkWsError at ZeltoEventTestSpeedGetConfig
    // gives true; the same event at ZeltoEventTestSpeedDownloadConnect gives false. networkStep
    // lists these three steps too, so this test has to come before it.
    switch (test.interruptStep()) {
        case zelto::ZeltoEventTestSpeedGetConfig:
        case zelto::ZeltoEventTestBrowseGetConfig:
        case zelto::ZeltoEventTestStreamGetConfig:
            return test.interruptEvent() == zelto::ZeltoEventNetworkWsError;
        default:
            return false;
    }
}

// The interruptions whose own events (the network gone or changed) end the
// run with a message of theirs.
bool interruptedByTheNetwork(zelto::EventType event) {
    // Compares numbers, so it depends on the order of the engine's codes. The first range stops
    // short of ZeltoEventNetworkUpdated, which is no interruption; the second includes both its
    // ends. A code added inside either range counts as a network interruption as well.
    const auto code = static_cast<unsigned>(event);
    return (code >= zelto::ZeltoEventNetworkUnavailable &&
            code < zelto::ZeltoEventNetworkUpdated) ||
           (code >= zelto::ZeltoEventNetworkChangeType &&
            code <= zelto::ZeltoEventNetworkChangeVpn);
}

}  // namespace

// While a case runs, lastEventCode still holds the event before this one, and some cases rely on
// that. Cases that break reach the last line, which records the new code; those that return leave
// the earlier code in place.
void ApplicationController::receiveFromEngine(unsigned code) {
    // This local name hides the member `engine`, which is null until initRefs, so events can be
    // handled before then.
    EngineAccess& engine = engineAccess();

    switch (code) {
        case zelto::ZeltoEventEngineStart:
            // Cleared before the chain goes on, so that a later critical error is no longer taken
            // for a failed start.
            engineStarting_ = false;
            if (RootMenuTop* topBar = windowObjects().topBar) {
                topBar->setVersionText(
                    "v" + QString::fromStdString(engine.info().app().appVersion()), QString());
            }
            initializeAC_nextStep("_ZeltoEventEngineStart_");
            break;
        case zelto::ZeltoEventEngineStop:
            engineStarting_ = false;
            // The error comes first because quit ends the event loop and with it the program; the
            // call itself returns and the lines below still run.
            showError(ZeltoAppErrorEngineStop, zelto::ZeltoEventNone);
            QCoreApplication::quit();
            break;
        case zelto::ZeltoEventEngineCriticalError:
            // A failed start arrives once the engine has stopped again. The
            // start-up chain waits for the start event: without an error shown
            // the window would say "Loading" for ever.
            if (!engine.active() && std::exchange(engineStarting_, false)) {
                // The condition has already cleared engineStarting_, so a second critical error
                // does not report the failed start again. An error that arrives while the engine
                // is active does not touch the flag, because the && stops before the exchange.
                if (engine.errorCode() == zelto::ZeltoEventEngineCriticalErrorDatabaseCreation) {
                    showStorageFailure();
                } else {
                    showStartFailure();
                }
            } else if (engine.errorCode() == zelto::ZeltoEventDatabaseErrorGeneral &&
                       lastEventCode == zelto::ZeltoEventEngineStart) {
                // Its database set aside, reported right after the start; the
                // queue's later failures to store a result share the code.
                announceStorageSetAside(*this);
            }
            break;
        case zelto::ZeltoEventDeviceUpdated:
            showDeviceInfo();
            break;
        case zelto::ZeltoEventLocationUpdated:
            requestLocationAddress();
            break;
        case zelto::ZeltoEventNetworkUnavailable:
            // Running tests come first. Otherwise the loss matters only while a server list is
            // awaited, and with any other pending action nothing is shown.
            if (testsActive()) {
                abortTestLater("NoConnection");
            } else if (pendingAction == List) {
                PageSpeedTest* speedPage = windowObjects().speedPage;
                // A list that already has entries can still be used, so the choice stays open and
                // no error is shown.
                if (speedPage != nullptr && speedPage->serversList &&
                    speedPage->serversList->count() > 0) {
                    break;
                }
                if (speedPage != nullptr) {
                    speedPage->closeServerChoice();
                }
                // Shown even when there is no speed page to close the choice on.
                showOverlay(OverlayMode::Toast, translate("GetPoolError"), true);
            }
            break;
        case zelto::ZeltoEventNetworkDisconnection:
            // The displays follow the disconnection whether or not a test is running.
            refreshNetworkInfo();
            // Stricter than the unavailable case: the engine must also hold a test for the abort
            // to be scheduled.
            if (engine.test() && testsActive()) {
                abortTestLater("NoConnection");
            }
            break;
        case zelto::ZeltoEventNetworkUpdated:
            refreshNetworkInfo();
            break;
        case zelto::ZeltoEventNetworkChangeType:
        case zelto::ZeltoEventNetworkChangeIpv4:
        case zelto::ZeltoEventNetworkChangeIpv6:
        case zelto::ZeltoEventNetworkChangeWifi:
        case zelto::ZeltoEventNetworkChangeMobileIsp:
        case zelto::ZeltoEventNetworkChangeMobileSim:
        case zelto::ZeltoEventNetworkChangeMobileNetwork:
        case zelto::ZeltoEventNetworkChangeMobileTechnology:
        case zelto::ZeltoEventNetworkChangeVpn:
            // These codes do not redraw the network texts; in this switch the disconnection and
            // updated events do.
            if (testsActive()) {
                abortTestLater("CancelNetworkChanged");
            }
            break;
        case zelto::ZeltoEventTestConfigAnalysis:
            if (const std::optional<zelto::Test> test = engine.test()) {
                // Reset for each test of a series, so that a browsing or streaming part disabled
                // in one test does not count as disabled in the next. If the engine holds no test,
                // nothing here changes, testRunning included.
                browseDisabled = false;
                streamDisabled = false;
                showTestRunning(true);
                runInterrupted_ = false;
                serviceUnreachableRun_ = false;
                if (pageCodeOf(test->config().type()) != PageCode::None) {
                    mainWindow->newResultsPage();
                }
                testRunning = true;
            }
            break;
        case zelto::ZeltoEventTestNoMoreTests:
            // The end of the whole series, not of one test. Clearing runInterrupted_ lets progress
            // events through again.
            testRunning = false;
            runInterrupted_ = false;
            break;
        case zelto::ZeltoEventTestInterrupt:
            if (const std::optional<zelto::Test> test = engine.test()) {
                // Only the bar's running state ends here. testRunning stays set, because the
                // series is over only at ZeltoEventTestNoMoreTests.
                showTestRunning(false);
                // From now on the default case drops progress events, until the next
                // ZeltoEventTestConfigAnalysis or ZeltoEventTestNoMoreTests clears the flag.
                runInterrupted_ = true;
                // The interrupted test's page would otherwise stay as the
                // last event left it, loader turning, with no way to start.
                if (PageSpeedTest* speedPage = windowObjects().speedPage) {
                    speedPage->showStopped();
                }
                showTopBarEvent(zelto::ZeltoEventNone);
                // The first match decides, so an interruption gets at most one message: the
                // cancel, then the unreachable service, then the error of the step. A network
                // event at a step outside networkStep matches none of them and shows nothing here,
                // as its own event brings the message.
                if (test->interruptEvent() == zelto::ZeltoEventAppForceCancelTest) {
                    showOverlay(OverlayMode::Toast, translate("TestCanceled"), true);
                    // The return skips nothing but the recording of this event in lastEventCode.
                    if (mainWindow->isClosing()) {
                        return;
                    }
                } else if (serviceUnreachable(*test)) {
                    // Said as it is: not an unexpected error, and not a
                    // result that could not be sent.
                    serviceUnreachableRun_ = true;
                    showOverlay(OverlayMode::MessageBox, translate("CancelTestError"));
                } else if (networkStep(test->interruptStep()) ||
                           !interruptedByTheNetwork(test->interruptEvent())) {
                    // A run the engine ended itself may still have a result
                    // stored: the user learns how it ended.
                    showError(ZeltoAppErrorNetworkWsError, test->interruptStep());
                }
            }
            break;
        case zelto::ZeltoEventTestDisabled:
            showError(ZeltoAppErrorEngineDisabled, zelto::ZeltoEventNone);
            // The event does not say which part was disabled; the one before it does. After
            // ZeltoEventTestBrowseGetConfigReady it is browsing, after
            // ZeltoEventTestStreamGetConfigReady streaming, and after any other code neither flag
            // is set.
            if (lastEventCode == zelto::ZeltoEventTestBrowseGetConfigReady) {
                browseDisabled = true;
            } else if (lastEventCode == zelto::ZeltoEventTestStreamGetConfigReady) {
                streamDisabled = true;
            }
            if (PageResults* results = windowObjects().resultsPage) {
                results->hideShareAndCompare();
            }
            break;
        case zelto::ZeltoEventTestResultsPrepare: {
            const std::optional<zelto::Test> test = engine.test();
            // An interrupted run had its display ended by the interrupt case, so the normal
            // ending, with its finished pages and transition, must not run for it.
            if (interrupted(test)) {
                return;
            }
            if (test) {
                endTestDisplay();
            }
            break;
        }
        case zelto::ZeltoEventTestResultsSend:
            webServices->checkNetwork();
            break;
        case zelto::ZeltoEventTestResultsSendFreeze:
        case zelto::ZeltoEventTestResultsError:
            // Comes before the check below, so the loader goes away even when the message is held
            // back.
            mainWindow->hideLoader();
            if (serviceUnreachableRun_) {
                break;
            }
            // With Closed the string is a tag naming the reason, so it is passed untranslated; the
            // message box after it shows the translated text.
            showOverlay(OverlayMode::Closed, "dataSentToServerKO");
            showOverlay(OverlayMode::MessageBox, translate("dataSentToServerKO"), true);
            break;
        case zelto::ZeltoEventTestLastResultReady: {
            // The history keeps the address the bottom bar shows when the web
            // service geocoded nothing for the result.
            std::optional<zelto::TestResult> result = engine.lastResult();
            // The stored text "false" for autoGeo selects the address of the place the user chose;
            // any other value, an absent one included, selects the automatic one.
            if (result && webServices != nullptr) {
                result = history::withAddress(*result, storedValue("autoGeo") == "false"
                                                           ? webServices->manualAddress()
                                                           : webServices->automaticAddress());
            }
            // Done before the interruption check, so the result of an interrupted run is handed
            // over for storing too, though its results page is not shown. The optional is passed
            // on even when empty.
            mainWindow->storeResult(result);
            if (interrupted(engine.test())) {
                return;
            }
            storeAndShowResult();
            break;
        }
        case zelto::ZeltoEventTestConfigSettingInvalid:
            showError(ZeltoAppErrorEngineAuthorizationFailure, zelto::ZeltoEventNone);
            break;
        default:
            // Late events of a stopped run are not drawn, but their codes still become
            // lastEventCode. progressEvent's answer is ignored, so a code it does not know has no
            // effect beyond that.
            if (!runInterrupted_) {
                progressEvent(code);
            }
            break;
    }
    // Has to stay after the switch: set earlier, it would hide the preceding event from the
    // disabled and critical-error cases.
    lastEventCode = static_cast<zelto::EventType>(code);
}

// Closes what the overlay shows at once and aborts half a second later, so the caller's event is
// fully handled before the abort begins.
void ApplicationController::abortTestLater(const QString& trad) {
    if (FrontOfAll* overlay = windowObjects().overlay) {
        overlay->kill();
    }
    // The timer is tied to this controller and does not fire once it is destroyed. `trad` is
    // captured by value because the caller's string may be gone by then.
    QTimer::singleShot(500, this, [this, trad] { testAbortedNetworkUnavailable(trad); });
}

void ApplicationController::showDeviceInfo() {
    const zelto::Device device = engineAccess().device();
    const QString model = QString::fromStdString(device.systemModel());
    const QString brand = QString::fromStdString(device.systemBrand());
    // The separator appears only between two known parts: "M" and "B" give "M / B", "M" alone
    // gives "M", and two empty strings give an empty text.
    const QString deviceText = model + (!model.isEmpty() && !brand.isEmpty() ? " / " : "") + brand;
    const QString kernel = QString::fromStdString(device.kernelType()) + " / " +
                           QString::fromStdString(device.kernelVersion());
    // The panel and the bar are filled independently, so either may be missing.
    if (HardwareInfos* panel = windowObjects().hardwareInfos) {
        panel->setSystem(QString::fromStdString(device.osType()),
                         QString::fromStdString(device.os()),
                         QString::fromStdString(device.osVersion()), kernel,
                         QString::fromStdString(device.cpuModel()),
                         QString::fromStdString(device.cpuArchitecture()), device.cpuAesSupport(),
                         device.ram(), device.cpuCores(), device.cpuFrequency(), deviceText);
    }
    if (RootMenuBottom* bar = windowObjects().bottomBar) {
        bar->setHardwareInfo(QString::fromStdString(device.os()),
                             QString::fromStdString(device.osVersion()), kernel,
                             QString::fromStdString(device.zeltoHashtag()));
    }
}

void ApplicationController::requestLocationAddress() {
    // One call sends at most one request. The automatic address comes first; the manual one is
    // asked for only at a later call, once the automatic one is known, and only if autoGeo is
    // "false". With both known, further location events ask for nothing.
    if (webServices->automaticAddress().isEmpty()) {
        // Without a location of the engine there is nothing to ask for yet;
        // its location event asks again.
        if (const std::optional<zelto::Location> location = engineAccess().location()) {
            webServices->requestReverseGeocode(location->latitude(), location->longitude(), false);
        }
    } else if (webServices->manualAddress().isEmpty() && storedValue("autoGeo") == "false") {
        // The coordinates come from the settings, not from the engine, and the final true marks
        // the answer as the manual address.
        webServices->requestReverseGeocode(storedValue("lat").toDouble(),
                                           storedValue("lng").toDouble(), true);
    }
}

// Called for a run that was not interrupted, before its result is ready: it finishes the test's
// page, and storeAndShowResult fills the results later.
void ApplicationController::endTestDisplay() {
    showTestRunning(false);
    showOverlay(OverlayMode::Closed, "from ZeltoEventTestResultsPrepare");
    // Goes by what the user requested, not by the type of the engine's test, so a Full request
    // ends on the streaming page just as a Stream request does.
    switch (requestedTestType) {
        case Full:
        case Stream:
            if (PageStreamingTest* page = windowObjects().streamingPage) {
                page->setStatus(true, true, QString());
            }
            mainWindow->motionController()->prepareTransition();
            break;
        case Browse:
            // Draws the cards before the page is marked as finished, so they show every page of
            // the test in its final state.
            redrawBrowseCards(true);
            if (PageBrowseTest* page = windowObjects().browsePage) {
                page->setStatus(true, true, QString());
            }
            mainWindow->closeExternalWindow();
            mainWindow->motionController()->prepareTransition();
            break;
        // A speed test, for example, needs only the two steps above the switch.
        default:
            break;
    }
}

void ApplicationController::storeAndShowResult() {
    EngineAccess& engine = engineAccess();
    // Comes before the check for a test, so the overlay closes even when there is nothing to show.
    showOverlay(OverlayMode::Closed, "from ZeltoEventTestLastResultReady");
    const std::optional<zelto::Test> test = engine.test();
    if (!test) {
        return;
    }
    const zelto::TestType type = test->config().type();
    // The page is shown first and filled afterwards by the blocks below.
    if (const PageCode pageCode = pageCodeOf(type); pageCode != PageCode::None) {
        mainWindow->showResults(pageCode);
    }
    // Only these two types are given a server display, and only if the test holds a speed part.
    if (type == zelto::TestType::Full || type == zelto::TestType::Speed) {
        if (const std::optional<zelto::TestSpeed> speed = test->speed()) {
            const QStringList lines = shell::poolDescription(speed->pool());
            // Fewer than seven lines leave the server display as it was; this also keeps the
            // indexes 0 to 5 below within the list.
            if (PageResults* results = windowObjects().resultsPage; results && lines.size() >= 7) {
                results->setServerDisplay(lines[0], lines[1], lines[2], lines[3], lines[4],
                                          lines[5],
                                          shell::testShowsIpv6Sign(*speed, engine.network()));
            }
        }
    }
    if (type == zelto::TestType::Full) {
        // Read from the engine again, so this is its own record and not the copy that was given an
        // address for the history.
        if (const std::optional<zelto::TestResult> result = engine.lastResult()) {
            if (ResultsFull* full = windowObjects().fullResults) {
                full->setResult(*result);
            }
        }
    }
    // Interrupted runs returned before this method was called, and a missing test returned above,
    // so neither is counted here.
    incrementUserStats(type);
}

}  // namespace app
