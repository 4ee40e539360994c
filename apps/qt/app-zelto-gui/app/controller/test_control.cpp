// The test side of the application controller: the user's choice of a test
// becomes engine test configurations, runs start and are cancelled, a run the
// network took away ends with its message, and the program's numbered errors
// are shown.
#include <QApplication>
#include <QDebug>
#include <QMetaEnum>
#include <algorithm>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/settings_database.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_browse_test.h"
#include "pages/page_streaming_test.h"
#include "shell/display_helpers.h"
#include "shell/front_of_all.h"
#include "shell/root_menu_bottom.h"

namespace app {

// Built on the first call and kept; later calls return a reference to the same list. launchTest
// puts it into each configuration it makes.
const std::vector<zelto::EventType>& ApplicationController::customInterruptEvents() {
    if (!interruptEvents) {
        interruptEvents = std::vector<zelto::EventType>{zelto::ZeltoEventNetworkChangeType,
                                                        zelto::ZeltoEventNetworkChangeIpv4,
                                                        zelto::ZeltoEventNetworkChangeIpv6};
    }
    return *interruptEvents;
}

// Only prepares a run; startTests hands it to the engine. An unknown name makes keyToValue return
// -1, which ends in the default case and returns false. The requested type is stored before that
// check, so it changes even when the launch is refused.
bool ApplicationController::launchTest(const QString& name) {
    const int value = QMetaEnum::fromType<cliType>().keyToValue(name.toLatin1().constData());
    requestedTestType = static_cast<cliType>(value);

    const auto speedConfig = [this](zelto::TestType type) {
        zelto::TestConfig config;
        config.setType(type);
        config.setCustomInterruptEvents(customInterruptEvents());
        // Any stored value other than these two leaves the configuration's own protocol in place.
        const QString protocol = storedValue("Protocol");
        if (protocol == "HTTP") {
            config.speed().setProtocol(zelto::ProtocolType::Http);
        } else if (protocol == "HTTPS") {
            config.speed().setProtocol(zelto::ProtocolType::Https);
        }
        // Without a chosen pool neither the id nor the IP version is set, and the configuration
        // keeps its defaults for both.
        if (chosenPool) {
            config.speed().setPoolId(chosenPool->poolId());
            config.speed().setPoolIpVersion(chosenPool->ipV6() ? 6 : 4);
        }
        return config;
    };
    const auto plainConfig = [this](zelto::TestType type) {
        zelto::TestConfig config;
        config.setType(type);
        config.setCustomInterruptEvents(customInterruptEvents());
        return config;
    };

    switch (value) {
        case Full:
            preparedConfigs = std::vector{speedConfig(zelto::TestType::Full)};
            return true;
        case Speed:
            preparedConfigs = std::vector{speedConfig(zelto::TestType::Speed)};
            return true;
        case Browse:
            preparedConfigs = std::vector{plainConfig(zelto::TestType::Browse)};
            return true;
        case Stream:
            preparedConfigs = std::vector{plainConfig(zelto::TestType::Streaming)};
            return true;
        case Download:
        case Upload:
        case Latency:
            return true;
        default:
            return false;
    }
}

void ApplicationController::startTests() {
    if (testRunning) {
        return;
    }
    // Nothing launched yet: nothing to start.
    if (!preparedConfigs || preparedConfigs->empty() || engine == nullptr) {
        return;
    }
    QApplication::restoreOverrideCursor();
    // A reference, not a copy: the thread counts set below go into the stored configuration, and
    // the vector built for the engine afterwards carries them. Copying before this step would lose
    // them.
    zelto::TestConfig& first = preparedConfigs->front();
    poolAutomatic = first.speed().poolIdAuto();
    if (mainWindow->threadCount() > 0) {
        // The engine takes at most 255 threads per direction.
        const auto threads = static_cast<std::uint8_t>(std::min(mainWindow->threadCount(), 255));
        first.speed().download().setThreads(threads);
        first.speed().upload().setThreads(threads);
    }
    if (FrontOfAll* overlay = windowObjects().overlay) {
        overlay->toastClosed();
    }
    const std::vector<zelto::TestConfig> configs(preparedConfigs->begin(), preparedConfigs->end());
    engine->startTests(configs, "", false);
}

// Only asks the engine to stop; the displays are not touched here.
void ApplicationController::forceCancel() {
    if (engine != nullptr) {
        engine->stopTests("force cancel");
    }
}

void ApplicationController::showStorageFailure() {
    const AppPaths& paths = AppPaths::instance();
    const QString problem = storageProblemKey(paths.dataDir());
    // An unusable database is reported with its file's path, any other problem with the data
    // folder's.
    const QString place =
        problem == "storage_database_unusable" ? paths.enginePath() : paths.dataDir();
    qCritical().noquote() << "The engine cannot open its database:" << problem << place;
    showTestRunning(false);
    if (FrontOfAll* overlay = windowObjects().overlay) {
        // The panel's text is markup, so the path is escaped before it is inserted: a folder named
        // "a&b" must not be read as an entity. The log above gets the raw path.
        overlay->showPanel(OverlayMode::FullWindowError,
                           errorText(ZeltoAppErrorEngineInitializationFailure) + "<br/>" +
                               withArguments(translate(problem), place.toHtmlEscaped()));
        overlay->setActionButton(ZeltoAppErrorEngineInitializationFailure);
    }
}

void ApplicationController::showStartFailure() {
    qCritical(
        "The engine did not start: the web service refused its authentication or could not "
        "be reached (engine error %u)",
        static_cast<unsigned>(engineAccess().errorCode()));
    // Set before the error is shown, so the flag already holds while showError runs.
    engineStartFailed_ = true;
    showError(ZeltoAppErrorEngineAuthorizationFailure);
}

// Without a test in the engine the first line is returned as it came, markup included. With one,
// each line is turned to plain text before the join, because converting the joined text would also
// take the "<br/>" between them.
QString ApplicationController::interruptedTestMessage(const QString& firstLine) const {
    const std::optional<zelto::Test> test = engineAccess().test();
    if (!test) {
        return firstLine;
    }
    const QString status = translate(shell::statusName(test->globalStatus()));
    const QString saved = withArguments(translate("TestSavedWithStatus", true), status);
    return shell::htmlToPlainText(firstLine) + "<br/>" + shell::htmlToPlainText(saved);
}

void ApplicationController::testAbortedNetworkUnavailable(QString trad) {
    mainWindow->hideLoader();
    const QString message = interruptedTestMessage(translate(trad));
    showTestRunning(false);
    if (FrontOfAll* overlay = windowObjects().overlay) {
        // kill() comes before showPanel so that it acts on what the overlay held until now and not
        // on the new message.
        overlay->kill();
        overlay->showPanel(OverlayMode::MessageBox, message);
    }

    const std::optional<zelto::Test> test = engineAccess().test();
    if (!test) {
        return;
    }
    // The message is already up at this point; what follows draws the results reached before the
    // interruption. Only browse and streaming runs have any redrawn, and false tells the browse
    // cards that their pages did not come to an end.
    if (requestedTestType == Browse) {
        redrawBrowseCards(false);
    } else if (requestedTestType == Stream) {
        const std::optional<zelto::TestStream> stream = test->stream();
        PageStreamingTest* page = windowObjects().streamingPage;
        if (!stream || page == nullptr) {
            return;
        }
        int index = 0;
        // The index is the sample's place in the engine's list, counted from 0, so the order of
        // the list decides which place on the page each sample gets.
        for (const zelto::TestStreamSample& sample : stream->samples()) {
            page->showVideoSample(index++, sample, streamDisabled);
        }
    }
}

void ApplicationController::redrawBrowseCards(bool pagesEnded) {
    PageBrowseTest* page = windowObjects().browsePage;
    const std::optional<zelto::Test> test = engineAccess().test();
    // A missing test and a test without a browse part both end as an empty optional, so one check
    // covers them.
    const std::optional<zelto::TestBrowse> browse = test ? test->browse() : std::nullopt;
    if (!browse || page == nullptr) {
        return;
    }
    QList<std::uint64_t> bytes;
    QList<std::uint32_t> times;
    QList<double> rates;
    QStringList statuses;
    for (const zelto::TestBrowseSample& sample : browse->samples()) {
        bytes.append(sample.bytesTransferred());
        times.append(sample.loadingTime());
        rates.append(sample.performanceRate());
        statuses.append(shell::statusName(sample.status()));
        // Called inside the loop with the lists as grown so far: three samples give calls with
        // one, two and three entries. The four lists are filled together, so the same index means
        // the same sample in each.
        page->showUrlResults(bytes, times, rates, statuses, browseDisabled);
    }
    if (pagesEnded) {
        page->endCards();
    }
}

// Counts a run locally, in the statistics held by the hello reply, without asking the web service.
// With 41 tests the card shows 42 at once, and loginResult or userRenewed reading the same reply
// sees 42 too. Without a reply there is nothing to count in.
void ApplicationController::incrementUserStats(zelto::TestType testType) {
    const M_HelloResponseApp* hello = webServices->helloReply();
    if (hello == nullptr) {
        return;
    }
    M_UserStats* stats = hello->User()->Stats();
    stats->setTests(stats->Tests() + 1);
    stats->setTestsOnDevice(stats->TestsOnDevice() + 1);
    switch (testType) {
        case zelto::TestType::Speed:
            stats->setTestsSpeed(stats->TestsSpeed() + 1);
            stats->setTestsOnDeviceSpeed(stats->TestsOnDeviceSpeed() + 1);
            break;
        case zelto::TestType::Browse:
            stats->setTestsBrowse(stats->TestsBrowse() + 1);
            stats->setTestsOnDeviceBrowse(stats->TestsOnDeviceBrowse() + 1);
            break;
        case zelto::TestType::Streaming:
            stats->setTestsStream(stats->TestsStream() + 1);
            stats->setTestsOnDeviceStream(stats->TestsOnDeviceStream() + 1);
            break;
        case zelto::TestType::Full:
            stats->setTestsFull(stats->TestsFull() + 1);
            stats->setTestsOnDeviceFull(stats->TestsOnDeviceFull() + 1);
            break;
        // Other types raise only the two totals, which were already increased above.
        default:
            break;
    }
    updateUser(hello->User()->Name(), static_cast<int>(stats->Tests()),
               static_cast<int>(stats->TestsOnDevice()));
}

// The running state is cleared first, so this happens even without an overlay or for a code that
// shows nothing. The code then decides the kind of panel, and whether it gets an action button,
// set after the panel is shown.
void ApplicationController::showError(int code, int step) {
    showTestRunning(false);
    FrontOfAll* overlay = windowObjects().overlay;
    if (overlay == nullptr) {
        return;
    }
    switch (code) {
        case ZeltoAppErrorNone:
        case ZeltoAppErrorEngineAuthorizationFailure:
        case ZeltoAppErrorEngineInitializationFailure:
        case ZeltoAppErrorEngineStop:
        case ZeltoAppErrorNoGdprHelloFailed:
            overlay->showPanel(OverlayMode::FullWindowError, errorText(code));
            overlay->setActionButton(code);
            break;
        case ZeltoAppErrorNetworkWsError:
            // No step means the error did not come during a run, so its own text is enough. Any
            // other step gives the cancel message, followed by the saved test's status when the
            // engine has a test.
            if (step == zelto::ZeltoEventNone) {
                overlay->showPanel(OverlayMode::MessageBox, errorText(code));
            } else {
                const QString message =
                    interruptedTestMessage(translate("cancel_unexpected_error"));
                qInfo().noquote() << message;
                overlay->showPanel(OverlayMode::MessageBox, message);
            }
            break;
        case ZeltoAppErrorSynchroError:
            overlay->showPanel(OverlayMode::MessageBox, errorText(code));
            break;
        case ZeltoAppErrorNoGdprNoNetwork:
            overlay->showPanel(OverlayMode::MessageBox, errorText(code));
            overlay->setActionButton(code);
            break;
        case ZeltoAppErrorNoGdprAuthenticationFailed:
        case ZeltoAppErrorNoGdprHelloNoVersion:
            // Both codes share this one text instead of errorText(code), and get no action button.
            overlay->showPanel(OverlayMode::PanelBelowTopBar, translate("CancelTestError"));
            break;
        case ZeltoAppErrorEngineDisabled:
            overlay->showPanel(OverlayMode::LiveViewMessage, translate("testui_v2_test_disabled"));
            break;
        default:
            break;
    }
}

}  // namespace app
