// app::ApplicationController: the program's hub, one per program, a hidden
// child widget of the main window. It owns the application settings, the
// settings store, the web-service and authentication controllers and the
// engine's Qt loop; it binds and starts the engine (initRefs), runs the
// start-up chain once the engine has started, prepares and starts tests,
// handles every engine event (receiveFromEngine) and keeps the status
// displays (location, network, user card) and the installer download.
//
// Where each part lives:
//   application_controller.cpp  construction, engine start, start-up chain,
//                               pending actions
//   test_control.cpp            test preparation, start, cancel, errors
//   event_dispatch.cpp          engine events: engine, device, location,
//                               network, test lifecycle, results
//   progress_events.cpp         engine events of running tests
//   status_displays.cpp         location, network and user displays, the
//                               ends of the account requests
//   installer_download.cpp      the new version's installer
//
// Members are public: pages, bars and the overlay read and set them, as the
// controller's collaborators have always done. GUI thread only.
#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/qt_loop/qt_event_loop_delegate.h"
#include "engine/api/event_type.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/test_config/test_config.h"
#include "shell/overlay_mode.h"

class QNetworkAccessManager;
class QGridLayout;
class QVBoxLayout;

namespace ui {
class LiveView;
}

namespace app {

class ApplicationSetting;
class AuthenticationControllerApp;
class ControllerHost;
class Delegate;
class EngineAccess;
class InstallerFile;
class MainWindow;
class SettingsDatabase;
class WebServiceControllerApp;

class ApplicationController : public QWidget {
    Q_OBJECT

public:
    // 32-bit: -1 stands for a name that is no test.
    enum cliType : qint32 {
        None = 0,
        Full = 1,
        Speed = 2,
        Browse = 3,
        Stream = 4,
        Download = 5,
        Upload = 6,
        Latency = 7
    };
    Q_ENUM(cliType)

    enum AppType : qint32 {
        Test = 0,
        List = 1,
        ExportCount = 2,
        ExportIds = 3,
        Export_Id = 4,
        Export_Type = 5,
        Delete_Ids = 6,
        Synchronize = 7,
        Delete_Queue = 8,
        SetUser = 9,
        Gui = 10
    };
    Q_ENUM(AppType)

    enum ZeltoAppErrorType {
        ZeltoAppErrorNone = 0,
        ZeltoAppErrorEngineAuthorizationFailure = 100,
        ZeltoAppErrorEngineInitializationFailure = 110,
        ZeltoAppErrorEngineStop = 130,
        ZeltoAppErrorNetworkWsError = 200,
        ZeltoAppErrorSynchroError = 210,
        ZeltoAppErrorNoGdprNoNetwork = 500,
        ZeltoAppErrorNoGdprAuthenticationFailed = 510,
        ZeltoAppErrorNoGdprHelloFailed = 520,
        ZeltoAppErrorNoGdprHelloNoVersion = 530,
        ZeltoAppErrorLaunchTimeout = 540,
        ZeltoAppErrorEngineDisabled = 550,
        ZeltoAppErrorUpdate = 560,
    };
    Q_ENUM(ZeltoAppErrorType)

    // `engineAccess` replaces the process's engine (tests); null: the
    // process's engine, bound by initRefs.
    explicit ApplicationController(MainWindow* parent,
                                   std::unique_ptr<EngineAccess> engineAccess = nullptr);
    ~ApplicationController() override;

    void setDelegate(Delegate* engineDelegate);

    // Start-up chain.
    bool startupFinished() const;
    // Runs the current step again: its request was refused for its token
    // and a new token is in.
    void repeatStartupStep();
    void runPendingAction();
    bool checkConsent();
    bool testsActive() const;
    // The engine is started, or a start or stop is under way: its stop event
    // is still to come.
    bool engineRunning() const;
    // The engine's start failed, or the started engine's start-up chain
    // stopped short of its end: an error of the start can be retried.
    bool startupRetryable() const;
    // Shows the start-up screen again and starts the engine anew after a
    // failed start, otherwise the start-up chain from its network check.
    void retryStartup();

    // Tests.
    bool launchTest(const QString& name);
    void startTests();
    const std::vector<zelto::EventType>& customInterruptEvents();
    void incrementUserStats(zelto::TestType testType);
    void showError(int code, int step = zelto::ZeltoEventNone);

    // Engine events: every code the engine reports, and 24000 from the
    // web-service controller.
    void receiveFromEngine(unsigned code);

    // Status displays and the ends of the account requests.
    void refreshNetworkInfo();
    void updateUser(const QString& name, int tests, int testsOnDevice);
    void loginResult(bool ok);
    // The root menu's counters and the user card from the latest hello, for a
    // signed-in user.
    void userRenewed();
    void registrationResult(bool ok, const QString& message);
    void contactSent(bool ok);
    void showCantSignIn();
    void refreshHistoryPage();
    void importResults(const QString& replyText);

    // The new version's installer.
    void downloadNewVersion();
    void cancelUpdateDownload();
    // The installer's place, in a folder of its own under the data folder;
    // empty without a download.
    QString updateFilePath() const;
    // The download's file and the folders of earlier ones.
    void removeUpdateFiles();
    // Starts the downloaded installer that matched its checksum, through the
    // file held open since its first byte; false when there is none or it
    // does not start.
    bool startUpdate();

    // The live views the browsing and streaming pages register.
    void setBrowseView(ui::LiveView* view);
    void setStreamView(ui::LiveView* view);

public slots:
    void errorDuringUpdateLoading(QNetworkReply::NetworkError error);
    void initRefs();
    void initializeAC_nextStep(QString specialTreatment);
    void initializeAC_nextStep();
    void drawReverseGeocode(bool isAutoInPageCoosChoice);
    void drawReverseGeocode();
    void forceCancel();
    void testAbortedNetworkUnavailable(QString trad);
    void progressUpdate();
    void replyFinishedUpdate(QNetworkReply* reply);

public:
    zelto::EventType lastEventCode = zelto::ZeltoEventNone;
    cliType requestedTestType = None;
    bool testRunning = false;
    bool browseDisabled = false;
    bool streamDisabled = false;
    AppType pendingAction = Test;
    std::vector<std::uint64_t> pendingResultIds;
    // The ids of pendingResultIds that the last Delete_Ids removed from the
    // history database.
    std::vector<std::uint64_t> deletedResultIds;
    bool poolAutomatic = true;
    bool updateDownloading = false;
    std::optional<zelto::InfoPool> chosenPool;
    // The tests launchTest prepared; empty until the first one.
    std::optional<std::vector<zelto::TestConfig>> preparedConfigs;
    ApplicationSetting* appSettings = nullptr;
    SettingsDatabase* settingsStore = nullptr;
    WebServiceControllerApp* webServices = nullptr;
    AuthenticationControllerApp* authentication = nullptr;
    // The streaming page's video layout, kept at its configuration event; it
    // goes with the page.
    QPointer<QGridLayout> streamLayout;
    MainWindow* mainWindow = nullptr;
    // The engine, null until initRefs.
    EngineAccess* engine = nullptr;
    Delegate* delegate = nullptr;
    QString currentStep;
    QStringList startupSteps;
    std::optional<std::vector<zelto::EventType>> interruptEvents;
    QPointer<QNetworkReply> updateReply;
    QPointer<ui::LiveView> browseView;
    // The browse page's layout around its view; it goes with the page.
    QPointer<QVBoxLayout> browseLayout;
    QPointer<ui::LiveView> streamView;
    event_loop::QtEventLoopDelegate eventLoop;

    // The engine behind `engine`, there from construction (tests read and
    // script it before initRefs).
    EngineAccess& engineAccess() const { return *engineAccess_; }

private:
    void runStartupStep(const QString& step);
    // A panel on the overlay while there is one: engine events still arrive
    // while the window is torn down.
    void showOverlay(OverlayMode mode, const QString& text, bool returnFlag = false);
    // The bottom bar's running state, while there is a bar.
    void showTestRunning(bool running);
    void offerNewVersion(const QString& version);
    // Ends a download that failed: overlay closed, transfer aborted, file
    // removed, retry offered.
    void failUpdateDownload(const QString& tag);
    // Ends the download's writing: the file has the checksum the application
    // configuration names, by its type (MD5, SHA1, SHA256 or SHA512, any
    // case).
    bool checkUpdateFile();
    QString errorText(int code) const;
    // The engine could not open its database: the initialisation error with
    // what is wrong and where, and the button that ends the program.
    void showStorageFailure();
    // The engine's start ended without its start event (authentication
    // refused, web service unreachable, no network): the authorisation error,
    // whose button starts the engine again.
    void showStartFailure();
    void startEngine();
    // `text` with its lowest placeholder filled; a text without one (a key
    // without translation) stays as it is.
    static QString withArguments(const QString& text, const QString& first,
                                 const QString& second = {});
    QString translate(const QString& key, bool htmlBreaks = false) const;
    QString storedValue(const QString& key) const;
    QString interruptedTestMessage(const QString& firstLine) const;
    void endTestDisplay();
    void storeAndShowResult();
    void showDeviceInfo();
    void requestLocationAddress();
    void showNetworkTexts();
    void abortTestLater(const QString& trad);
    void interruptTest();
    // The events of running tests; false for a code that is not one of them.
    bool progressEvent(unsigned code);
    void showTopBarEvent(unsigned code);
    // Draws the browsing page's cards again from every page of the test, one
    // call per card in order; once the pages ended, the loader stops too.
    // The engine reports a page it skipped only in the test's records.
    void redrawBrowseCards(bool pagesEnded);

    std::unique_ptr<EngineAccess> engineAccess_;
    // From initRefs until the engine reported its start, its stop or a
    // failed start.
    bool engineStarting_ = false;
    // From a failed start until it is retried.
    bool engineStartFailed_ = false;
    // The chain's last step stopped it on an error (the hello failed before
    // any consent): no step is left, yet the start is not over.
    bool startupHalted_ = false;
    // From the interruption of a run to the end of its series: what the
    // stopped run still reports is not shown.
    bool runInterrupted_ = false;
    // The current run could not begin for want of the web service: the user
    // was told so, and its result's failed upload says nothing new.
    bool serviceUnreachableRun_ = false;
    std::unique_ptr<SettingsDatabase> settingsOwner_;
    std::unique_ptr<ControllerHost> host_;
    QNetworkAccessManager* updateManager_ = nullptr;
    std::unique_ptr<InstallerFile> installer_;
};

}  // namespace app
