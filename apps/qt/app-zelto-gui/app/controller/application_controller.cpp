/*
 * Runs the program's central sequence: it builds the settings, web-service and authentication
 * parts, starts the engine, and works through a list of start-up steps before carrying out the
 * pending action. initializeAC_nextStep takes the next step off startupSteps and runStartupStep
 * performs it; a step either advances the chain itself or leaves it waiting for a later call, such
 * as the one for a web-service reply. currentStep holds the step taken last, so that it can be
 * repeated. Settings values, above all "GDPR", "Identity" and "Credential", decide which branches
 * are taken.
 */
#include "app/controller/application_controller.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/auth/authentication_controller_app.h"
#include "app/bridge/delegate.h"
#include "app/bridge/live_view.h"
#include "app/controller/controller_host.h"
#include "app/controller/engine_access.h"
#include "app/controller/installer_file.h"
#include "app/crash/crash_reporting.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/application_setting.h"
#include "app/stores/history_database.h"
#include "app/stores/result_import.h"
#include "app/stores/settings_database.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/display_helpers.h"
#include "shell/front_of_all.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"
#include "shell/root_menus.h"

namespace app {
namespace {

// CheckGDPR stands both before and after Hello on purpose. The special treatments in
// initializeAC_nextStep drop or keep the entry at the front, so their effect depends on this
// order; check them when you insert or move a step.
const QStringList kStartupSteps = {
    "CheckNetwork", "Authentification",     "CheckGDPR",   "Hello", "CheckGDPR", "GetAppConfig",
    "GDPR",         "CheckDeleteHistories", "CheckVersion"};

// The version as four parts, so that "2.15.13" compares as 2.15.13.0.
QString fourPartVersion(const QString& version) {
    QStringList parts = version.split('.');
    while (parts.size() < 4) {
        parts.append("0");
    }
    return parts.join('.');
}

// std::uint64_t and qulonglong can be different types of the same width, as on 64-bit Linux, so
// the list is converted element by element.
QList<qulonglong> toIdList(const std::vector<std::uint64_t>& ids) {
    return QList<qulonglong>(ids.begin(), ids.end());
}

}  // namespace

ApplicationController::ApplicationController(MainWindow* parent,
                                             std::unique_ptr<EngineAccess> engineAccess)
    : QWidget(parent),
      mainWindow(parent),
      startupSteps(kStartupSteps),
      engineAccess_(engineAccess ? std::move(engineAccess) : makeProcessEngine()),
      host_(std::make_unique<ControllerHost>(*this)) {
    hide();
    appSettings = new ApplicationSetting(
        this, {}, [window = mainWindow](const QString& key) { return window->translateKey(key); });
    // Opened before the web-service and authentication controllers are built, and read at once for
    // unit and start type. settingsStore is only a plain pointer to what settingsOwner_ owns.
    settingsOwner_ = std::make_unique<SettingsDatabase>(AppPaths::instance().settingsPath());
    settingsStore = settingsOwner_.get();
    appSettings->setUnit(settingsStore->value("Unity"));
    appSettings->setStartType(settingsStore->value("Start"));

    webServices = new WebServiceControllerApp(*host_, this);
    authentication = new AuthenticationControllerApp(*webServices, *host_, this);

    // Connected before the first language is loaded: its updateLanguage translates the unit
    // names that every throughput on the pages is shown with.
    connect(mainWindow, &MainWindow::updateLanguage, appSettings, &ApplicationSetting::translate);

    appSettings->loadTranslationFiles();
    mainWindow->loadTranslation(
        appSettings->loadLanguage(settingsStore->value("Lang"), QLocale::system().name()));

    // Connected after the first language load, so that load does not trigger drawReverseGeocode;
    // only later language changes do.
    connect(mainWindow, &MainWindow::updateLanguage, this,
            qOverload<>(&ApplicationController::drawReverseGeocode));
}

ApplicationController::~ApplicationController() = default;

// Must be called before initRefs, which hands this pointer to the engine.
void ApplicationController::setDelegate(Delegate* engineDelegate) {
    delegate = engineDelegate;
}

void ApplicationController::setBrowseView(ui::LiveView* view) {
    browseView = view;
}

void ApplicationController::setStreamView(ui::LiveView* view) {
    streamView = view;
}

QString ApplicationController::translate(const QString& key, bool htmlBreaks) const {
    return mainWindow->translateKey(key, htmlBreaks);
}

// Fills as many arguments as the text has places for, since translations may differ in this. No
// placeholder returns the text unchanged; one placeholder, whatever its digit, takes the first
// argument, so "Error %1" with "AE12" gives "Error AE12". With two or more, both arguments go in
// through a single arg call, so a "%1" inside the first argument is not replaced again.
QString ApplicationController::withArguments(const QString& text, const QString& first,
                                             const QString& second) {
    static const QRegularExpression placeholder("%\\d");
    const qsizetype count = text.count(placeholder);
    if (count == 0) {
        return text;
    }
    return count == 1 || second.isNull() ? text.arg(first) : text.arg(first, second);
}

QString ApplicationController::errorText(int code) const {
    return withArguments(translate("unexpected_error_occured"), "AE" + QString::number(code));
}

QString ApplicationController::storedValue(const QString& key) const {
    return settingsStore->value(key);
}

// Storage path, user and delegate are all set before startEngine, so the engine has them from its
// first event on. Until this runs, engine is null, which is why other methods test it.
void ApplicationController::initRefs() {
    engine = engineAccess_.get();
    engine->setPersistentStoragePath(AppPaths::instance().enginePath().toStdString());
    engine->setUser(storedValue("Identity").toStdString(), storedValue("Credential").toStdString());
    engine->setDelegate(delegate);
    startEngine();
    crash::setContext("device", {{"uuid", engine->device().uuid()}});
}

void ApplicationController::startEngine() {
    // The engine knows the program by its first three parts.
    const std::string engineVersion =
        QString(kAppVersion).split('.').mid(0, 3).join('.').toStdString();
    // Set before the call so that engineRunning() already answers true while the engine is not yet
    // active.
    engineStarting_ = true;
    engine->startEngine(engineVersion, engineVersion, eventLoop);
}

// True in two cases: the engine failed to start, or it is active and the chain has steps left or
// was halted by the consent check. The halted flag is needed because the list can already be empty
// when the second CheckGDPR fails after "Error&Hello".
bool ApplicationController::startupRetryable() const {
    return engineStartFailed_ ||
           (engine != nullptr && engine->active() && (!startupFinished() || startupHalted_));
}

void ApplicationController::retryStartup() {
    if (!startupRetryable()) {
        return;
    }
    // The error panel gives way to the start-up screen the window opened with.
    showOverlay(OverlayMode::Closed, "from retryStartup");
    showOverlay(OverlayMode::StartUpProgress, "Loading");
    // Reads and clears the failure flag in one go, so a further retry does not start the engine
    // again unless a new failure sets it.
    if (std::exchange(engineStartFailed_, false)) {
        qInfo("Starting the engine again");
        startEngine();
        return;
    }
    qInfo("Running the start-up chain again");
    startupHalted_ = false;
    // The whole list is restored, and the halted flag and current step cleared, so the chain
    // begins again at CheckNetwork whatever point it had reached.
    startupSteps = kStartupSteps;
    currentStep.clear();
    webServices->restartStartup();
    // Its network check blocks the thread: the start-up screen is drawn first.
    QTimer::singleShot(0, this, [this] { initializeAC_nextStep("_RetryStartup_"); });
}

void ApplicationController::showOverlay(OverlayMode mode, const QString& text, bool returnFlag) {
    if (FrontOfAll* overlay = windowObjects().overlay) {
        overlay->showPanel(mode, text, returnFlag);
    }
}

void ApplicationController::showTestRunning(bool running) {
    if (RootMenuBottom* bar = windowObjects().bottomBar) {
        bar->setTestRunning(running);
    }
    if (MainWindow* window = windowObjects().mainWindow) {
        window->frameClock().setPaced(running);
    }
}

bool ApplicationController::engineRunning() const {
    return engine != nullptr && (engineStarting_ || engine->active());
}

// The list is also empty while the last step is still being carried out, because a step is removed
// before it runs.
bool ApplicationController::startupFinished() const {
    return startupSteps.isEmpty();
}

// Runs the current step again without touching startupSteps, so the rest of the chain stays as it
// was.
void ApplicationController::repeatStartupStep() {
    if (!currentStep.isEmpty()) {
        runStartupStep(currentStep);
    }
}

bool ApplicationController::testsActive() const {
    return engine != nullptr && engine->info().testsActive();
}

void ApplicationController::initializeAC_nextStep() {
    initializeAC_nextStep(QString());
}

// Adjusts the remaining list according to specialTreatment, then takes and runs the next step.
// Strings not matched here, such as "_GDPR_", change nothing and just advance. Steps that finish
// at once call back into this method, so several can run within one outer call.
void ApplicationController::initializeAC_nextStep(QString specialTreatment) {
    // During Authentification the front entry is the first CheckGDPR; dropping it makes Hello the
    // next step.
    if (specialTreatment == "Authent&Token&BeforeFirstHello") {
        if (!startupSteps.isEmpty()) {
            startupSteps.removeFirst();
        }
    } else if (specialTreatment == "401&InitPhase&GDPRexist") {
        // Drops everything left, so the code below closes the overlay and goes straight to the
        // pending action.
        startupSteps.clear();
    } else if (specialTreatment == "HelloResponse") {
        // During Hello the front entry is the second CheckGDPR; dropping it makes GetAppConfig the
        // next step.
        if (!startupSteps.isEmpty()) {
            startupSteps.removeFirst();
        }
        if (const M_HelloResponseApp* hello = webServices->helloReply()) {
            updateUser(hello->User()->Name(), static_cast<int>(hello->User()->Stats()->Tests()),
                       static_cast<int>(hello->User()->Stats()->TestsOnDevice()));
        }
    } else if (specialTreatment == "Error&Hello") {
        // Keeps only the front entry. After a failed Hello that is the second CheckGDPR: with a
        // stored consent the chain then ends normally, without one it halts with an error.
        if (!startupSteps.isEmpty()) {
            const QString first = startupSteps.takeFirst();
            startupSteps.clear();
            startupSteps.append(first);
        }
    }

    if (startupSteps.isEmpty()) {
        currentStep.clear();
        if (FrontOfAll* overlay = windowObjects().overlay) {
            overlay->showPanel(OverlayMode::Closed, "from EOF initializeAC_nextStep");
        }
        runPendingAction();
        return;
    }
    // Removed from the list before it runs, because the step may call initializeAC_nextStep before
    // it returns.
    currentStep = startupSteps.takeFirst();
    runStartupStep(currentStep);
}

// Carries out one step by name; an unknown name does nothing, which leaves the chain standing. The
// consent, network and version branches use the overlay and bottom bar directly, so these must
// exist before the chain starts.
void ApplicationController::runStartupStep(const QString& step) {
    FrontOfAll* overlay = windowObjects().overlay;
    RootMenuBottom* bottomBar = windowObjects().bottomBar;
    const auto showNoNetwork = [&] {
        bottomBar->setTestRunning(false);
        overlay->showPanel(OverlayMode::MessageBox, errorText(ZeltoAppErrorNoGdprNoNetwork));
        overlay->setActionButton(ZeltoAppErrorNoGdprNoNetwork);
    };

    if (step == "CheckNetwork") {
        if (webServices->checkNetwork()) {
            initializeAC_nextStep("_CheckNetwork_OK");
        } else if (storedValue("GDPR").isEmpty()) {
            // Without a network and without a stored consent the chain stops here with its steps
            // left, so retryStartup can run it again. With a consent the remaining steps are
            // dropped and the program goes on offline.
            showNoNetwork();
        } else {
            startupSteps.clear();
            initializeAC_nextStep("_CheckNetwork_KO");
        }
    } else if (step == "Authentification") {
        authentication->startProcess();
    } else if (step == "CheckGDPR") {
        if (!storedValue("GDPR").isEmpty()) {
            initializeAC_nextStep("_checkGDPRexist_");
            return;
        }
        if (!webServices->checkNetwork()) {
            showNoNetwork();
        }
        bottomBar->setTestRunning(false);
        // Marks the chain as stopped even if no steps remain, which keeps startupRetryable() true.
        startupHalted_ = true;
        overlay->showPanel(OverlayMode::FullWindowError, errorText(ZeltoAppErrorNoGdprHelloFailed));
        overlay->setActionButton(ZeltoAppErrorNoGdprHelloFailed);
    } else if (step == "Hello") {
        webServices->requestHello(QString(), QString());
        requestLocationAddress();
    } else if (step == "GetAppConfig") {
        removeUpdateFiles();
        webServices->requestAppConfig();
    } else if (step == "GDPR") {
        const M_GetAppConfigResponse* config = webServices->appConfigReply();
        // Without a configuration reply there is nothing to compare, so the chain does not
        // advance. The CheckVersion step does the same.
        if (config == nullptr) {
            return;
        }
        const QString stored = storedValue("GDPR");
        // Versions compare as whole numbers, and an empty consent counts as 0. With stored "2" and
        // offered "3" the consent panel opens; with "3" and "3" the chain moves on. The panel text
        // "true" means no consent was stored before.
        if (stored.toInt() < config->EULAVersion().toInt()) {
            overlay->showPanel(OverlayMode::Consent, stored.isEmpty() ? "true" : "false");
        } else {
            initializeAC_nextStep("_GDPR_");
        }
    } else if (step == "CheckDeleteHistories") {
        const M_HelloResponseApp* hello = webServices->helloReply();
        if (hello == nullptr || hello->DeleteFromHistory().isEmpty()) {
            initializeAC_nextStep("_CheckDeleteHistories_");
            return;
        }
        const QList<qulonglong> ids = hello->DeleteFromHistory();
        // The ids go into pendingResultIds, the same list the Delete_Ids action reads.
        pendingResultIds.assign(ids.begin(), ids.end());
        if (HistoryDatabase* history = mainWindow->historyDatabase()) {
            history->removeResults(pendingResultIds);
        }
        if (!storedValue("Identity").isEmpty() && !storedValue("Credential").isEmpty()) {
            webServices->requestSynchronizeHistory("delete", ids);
        }
    } else if (step == "CheckVersion") {
        const M_GetAppConfigResponse* config = webServices->appConfigReply();
        if (config == nullptr) {
            return;
        }
        const QString offered = config->NewApp()->Version();
        // Both versions as four parts: the installed one is the program's own
        // four-part version, whatever the engine was told.
        if (!offered.isEmpty() && offered != kAppVersion &&
            versionToNumber(fourPartVersion(kAppVersion)) <
                versionToNumber(fourPartVersion(offered))) {
            offerNewVersion(offered);
        } else {
            initializeAC_nextStep("_CheckVersion_");
        }
    }
}

void ApplicationController::offerNewVersion(const QString& version) {
    FrontOfAll* overlay = windowObjects().overlay;
    // The offer is rich text; the offered version comes from the web service.
    overlay->showPanel(
        OverlayMode::PanelBelowTopBar,
        withArguments(translate("NewVersionAvailable_%2"), kAppVersion, version.toHtmlEscaped()));
    overlay->setActionButton(0);
}

// Runs when the start-up list is used up. pendingAction is not reset here, so it remains set for
// the next time the chain ends.
void ApplicationController::runPendingAction() {
    switch (pendingAction) {
        case Test: {
            const M_HelloResponseApp* hello = webServices->helloReply();
            if (!storedValue("Identity").isEmpty() && hello != nullptr &&
                !hello->User()->Name().isEmpty()) {
                updateUser(hello->User()->Name(), static_cast<int>(hello->User()->Stats()->Tests()),
                           static_cast<int>(hello->User()->Stats()->TestsOnDevice()));
            }
            startTests();
            break;
        }
        case List:
            if (engine != nullptr) {
                engine->refreshServersPoolsList(static_cast<zelto::ProtocolType>(
                    shell::protocolFromScheme(storedValue("Protocol"))));
            }
            break;
        case Delete_Ids: {
            HistoryDatabase* history = mainWindow->historyDatabase();
            deletedResultIds.clear();
            // An empty id list means the whole history, not nothing: the local database is cleared
            // and no delete request is sent.
            if (pendingResultIds.empty()) {
                if (history != nullptr) {
                    history->clear();
                }
            } else {
                if (history != nullptr) {
                    deletedResultIds = history->removeResults(pendingResultIds);
                }
                // The service is told about deletions only when both identity and credential are
                // stored; otherwise they stay local.
                if (!storedValue("Identity").isEmpty() && !storedValue("Credential").isEmpty()) {
                    webServices->requestSynchronizeHistory("delete", toIdList(pendingResultIds));
                }
            }
            refreshHistoryPage();
            break;
        }
        case Synchronize:
            if (storedValue("Identity").isEmpty() || storedValue("Credential").isEmpty()) {
                showError(ZeltoAppErrorSynchroError, zelto::ZeltoEventNone);
            } else {
                HistoryDatabase* history = mainWindow->historyDatabase();
                webServices->requestSynchronizeHistory("sync", history != nullptr
                                                                   ? toIdList(history->resultIds())
                                                                   : QList<qulonglong>());
            }
            break;
        // A new user starts from an empty local history, so the request carries no ids. The action
        // becomes Synchronize first, so later runs synchronise and do not clear the history again.
        case SetUser:
            if (HistoryDatabase* history = mainWindow->historyDatabase()) {
                history->clear();
            }
            pendingAction = Synchronize;
            webServices->requestSynchronizeHistory("sync", {});
            break;
        case Gui:
            // Opens the last test type only when no page is shown yet, so a page already open is
            // left alone.
            if (mainWindow->currentPageCode() == PageCode::None) {
                mainWindow->showPage(PageCode::LastTestType);
            }
            break;
        default:
            break;
    }
}

// Returns whether any consent is stored; its version is not compared here, that is the GDPR step's
// work. When it returns false, a message appears only if the network is missing, so the caller
// must handle the other case.
bool ApplicationController::checkConsent() {
    if (!storedValue("GDPR").isEmpty()) {
        return true;
    }
    if (!webServices->checkNetwork()) {
        windowObjects().bottomBar->setTestRunning(false);
        windowObjects().overlay->showPanel(OverlayMode::MessageBox,
                                           errorText(ZeltoAppErrorNoGdprNoNetwork));
        windowObjects().overlay->setActionButton(ZeltoAppErrorNoGdprNoNetwork);
    }
    return false;
}

void ApplicationController::refreshHistoryPage() {
    mainWindow->removeCheckedHistoryCells();
}

void ApplicationController::importResults(const QString& replyText) {
    bool imported = false;
    if (HistoryDatabase* history = mainWindow->historyDatabase()) {
        // The app:: prefix is needed: inside the class the plain name finds this method and not
        // the free function that does the import.
        imported = app::importResults(replyText, *history);
    }
    // The overlay is closed and the top bar updated whether or not the import worked, so a failed
    // one does not leave the window covered.
    if (FrontOfAll* overlay = windowObjects().overlay) {
        overlay->showPanel(OverlayMode::Closed, "from importResults callback");
    }
    if (RootMenuTop* topBar = windowObjects().topBar) {
        topBar->clicFull(true);
    }
    if (!imported) {
        qWarning("no response");
    }
}

}  // namespace app
