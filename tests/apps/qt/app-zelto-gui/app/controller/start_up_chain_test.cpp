// The engine's start and the program's start-up chain: the engine's version
// text, the tags that advance the chain, the version offer, the location
// request of the "Hello" step, a failed start and a start without network
// retried, a start on a stored token that the web service refuses, a start
// whose service is out of reach or refuses the first hello retried to the
// pages or the consent, and the unit names the settings hold from the start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/auth/authentication_controller_app.h"
#include "app/auth/token_file.h"
#include "app/stores/application_setting.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/support/qt_printers.h"
#include "apps/support/qt_warnings.h"
#include "support/peers/app_service/app_service_peer.h"
#include "window_fixture.h"

namespace {

using zelto_gui_test::RecordedEngine;
using zelto_gui_test::WindowFixture;

using StartUpChain = WindowFixture;

TEST_F(StartUpChain, TheEngineIsBoundAndStartedWithTheThreePartVersion) {
    bindEngine();
    const std::vector<std::string> expected = {
        "setPersistentStoragePath(" + app::AppPaths::instance().enginePath().toStdString() + ")",
        "setUser(|)",
        "setDelegate(set)",
        "startEngine(2.15.12|2.15.12)",
    };
    EXPECT_EQ(engine->commands, expected);
    EXPECT_TRUE(controller().engineRunning());
}

// Every throughput is shown with its unit's name: the names exist once the
// controller is built, and follow each language loaded after.
TEST_F(StartUpChain, EachUnitHasItsNameFromTheStartAndInEachLanguage) {
    app::ApplicationSetting& settings = *controller().appSettings;
    const char* const units[] = {"kbps", "kiops", "Mbps", "Miops"};
    for (const char* unit : units) {
        settings.setUnit(unit);
        EXPECT_FALSE(settings.unitName().isEmpty()) << unit;
    }
    zelto_gui_test::KeyTexts texts({{"kbps", "kbit/s"}, {"Mbps", "Mbit/s"}});
    window->loadTranslation("en");
    settings.setUnit("kbps");
    EXPECT_EQ(settings.unitName(), "kbit/s");
    settings.setUnit("Mbps");
    EXPECT_EQ(settings.unitName(), "Mbit/s");
}

TEST_F(StartUpChain, TagsRemoveStepsBeforeTheNextOneRuns) {
    // Steps of no known name run nothing, so each case shows the tag's work
    // and which step became current.
    struct Case {
        const char* tag;
        const char* current;
        QStringList remaining;
    };
    const Case cases[] = {
        {"Authent&Token&BeforeFirstHello", "B", {"C", "D"}},
        {"HelloResponse", "B", {"C", "D"}},
        {"Error&Hello", "A", {}},
        {"401&InitPhase&GDPRexist", "", {}},
        {"_CheckNetwork_OK", "A", {"B", "C", "D"}},
        {"", "A", {"B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        controller().startupSteps = {"A", "B", "C", "D"};
        controller().initializeAC_nextStep(c.tag);
        EXPECT_EQ(controller().currentStep, c.current);
        EXPECT_EQ(controller().startupSteps, c.remaining);
    }
}

TEST_F(StartUpChain, WithNoStepLeftEveryCallClosesTheOverlayAndRunsThePendingAction) {
    controller().startupSteps.clear();
    controller().pendingAction = app::ApplicationController::List;
    bindEngine();
    for (int call = 0; call < 2; ++call) {
        overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
        controller().initializeAC_nextStep();
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
        EXPECT_EQ(overlay().text(), "from EOF initializeAC_nextStep");
    }
    // "HTTP" is the stored protocol of a fresh store.
    EXPECT_EQ(std::count(engine->commands.begin(), engine->commands.end(),
                         "refreshServersPoolsList(4003)"),
              2);
    EXPECT_TRUE(controller().startupFinished());
}

TEST_F(StartUpChain, CheckVersionComparesFourPartVersions) {
    struct Case {
        const char* offered;
        bool offer;
    };
    const Case cases[] = {
        {"2.15.13", true},  {"2.15.12.2", true},  {"2.16", true}, {"2.15.12.1", false},
        {"2.15.12", false}, {"2.15.11.9", false}, {"", false},    {"1.99.99.99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        controller().startupSteps = {"CheckVersion"};
        const QString reply =
            QString(R"({"EULAVersion":"1","NewApp":{"Version":"%1"}})").arg(c.offered);
        controller().webServices->returnWebservice("getAppConfig", "{}", reply, 0);
        if (c.offer) {
            EXPECT_EQ(overlay().mode(), OverlayMode::PanelBelowTopBar);
            EXPECT_EQ(actionShown(), "DOWNLOAD");
            EXPECT_TRUE(overlay().text().contains("2.15.12.1")) << overlay().text().toStdString();
        } else {
            EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
            EXPECT_EQ(overlay().text(), "from EOF initializeAC_nextStep");
        }
    }
}

TEST_F(StartUpChain, LocationRequestsWaitForTheEnginesLocation) {
    const app::WebServiceControllerApp& services = *controller().webServices;
    controller().receiveFromEngine(zelto::ZeltoEventLocationUpdated);
    EXPECT_EQ(services.callCounter(), 0);
    controller().startupSteps = {"Hello"};
    controller().initializeAC_nextStep();
    EXPECT_EQ(services.callCounter(), 1);  // the hello alone

    engine->locationRecord =
        RecordedEngine::fromJson<zelto::Location>(R"({"latitude":48.85,"longitude":2.35})");
    controller().receiveFromEngine(zelto::ZeltoEventLocationUpdated);
    EXPECT_EQ(services.callCounter(), 2);
    EXPECT_EQ(services.automaticLatitude(), 48.85);
    EXPECT_EQ(services.automaticLongitude(), 2.35);
}

TEST_F(StartUpChain, TheEngineStartShowsItsVersionAndStartsTheChain) {
    engine->infoRecord =
        RecordedEngine::fromJson<zelto::Info>(R"({"app":{"appVersion":"2.15.12"}})");
    controller().startupSteps = {"X"};
    controller().receiveFromEngine(zelto::ZeltoEventEngineStart);
    EXPECT_EQ(topBar().versionText(), "v2.15.12");
    EXPECT_EQ(controller().currentStep, "X");
    EXPECT_EQ(controller().lastEventCode, zelto::ZeltoEventEngineStart);
}

// An engine that cannot open its database never starts, and the start-up
// chain waits for its start: instead of "Loading" for ever the error says what
// keeps the data out and where (a folder name read as text), and its button
// ends the program.
TEST_F(StartUpChain, AStartWithoutTheEnginesDatabaseShowsWhatIsWrongAndWhere) {
    const zelto_gui_test::KeyTexts texts({{"storage_not_a_folder", "file at %1"},
                                          {"storage_folder_missing", "cannot make %1"},
                                          {"storage_read_only", "cannot write %1"},
                                          {"storage_database_unusable", "cannot open %1"},
                                          {"Close", "Close"},
                                          {"unexpected_error_occured", "error %1"}});
    QTemporaryDir scratch;
    const QString root = scratch.path() + "/a<b>c";
    ASSERT_TRUE(QDir().mkpath(root + "/ok/zelto"));
    ASSERT_TRUE(QDir().mkpath(root + "/locked/zelto"));
    ASSERT_TRUE(QDir().mkpath(root + "/file"));
    ASSERT_TRUE(QFile(root + "/file/zelto").open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(root + "/plain").open(QIODevice::WriteOnly));
    const QString escaped = QString(root).replace("<", "&lt;").replace(">", "&gt;");
    struct Case {
        QString home;
        QString shown;
    };
    std::vector<Case> cases = {
        {root + "/file", "file at " + escaped + "/file/zelto/"},
        {root + "/plain/under", "cannot make " + escaped + "/plain/under/zelto/"},
        {root + "/ok", "cannot open " + escaped + "/ok/zelto/engine.db"},
    };
    // The owner's write bit binds everyone but root.
    if (geteuid() != 0) {
        ASSERT_TRUE(
            QFile::setPermissions(root + "/locked/zelto", QFile::ReadOwner | QFile::ExeOwner));
        cases.push_back({root + "/locked", "cannot write " + escaped + "/locked/zelto/"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home.toStdString());
        overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
        bindEngine();
        const zelto_test::ScopedEnv home("XDG_DATA_HOME", c.home.toStdString());
        engine->lastErrorCode = zelto::ZeltoEventEngineCriticalErrorDatabaseCreation;
        controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
        EXPECT_EQ(overlay().mode(), OverlayMode::FullWindowError);
        const QString shown = overlay().form().message->text();
        EXPECT_TRUE(shown.contains("AE110")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("<br/>" + c.shown)) << shown.toStdString();
        EXPECT_EQ(overlay().form().action->text(), "CLOSE");
        EXPECT_FALSE(controller().engineRunning());
        overlay().showPanel(OverlayMode::Closed, "closed");
    }
    QFile::setPermissions(root + "/locked/zelto",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A storage error once started keeps what was shown.
    overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
    bindEngine();
    controller().startupSteps = {"X"};
    controller().receiveFromEngine(zelto::ZeltoEventEngineStart);
    engine->lastErrorCode = zelto::ZeltoEventEngineCriticalErrorDatabaseCreation;
    controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
    EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
    overlay().showPanel(OverlayMode::Closed, "closed");

    // Its button ends the program: with no engine to wait for, the loop ends.
    overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
    bindEngine();
    engine->lastErrorCode = zelto::ZeltoEventEngineCriticalErrorDatabaseCreation;
    controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
    ASSERT_EQ(overlay().mode(), OverlayMode::FullWindowError);
    QTimer::singleShot(0, window.get(), [&] {
        overlay().form().action->click();
        EXPECT_TRUE(window->isClosing());
    });
    QTimer::singleShot(10000, window.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// A start that ends without the engine's start event (its authentication
// refused, the web service out of reach, no network) would leave "Loading"
// for ever: the authorisation error says so, and its button starts the engine
// again, as often as it fails.
TEST_F(StartUpChain, AFailedStartShowsItsErrorAndItsButtonStartsTheEngineAgain) {
    const zelto_gui_test::KeyTexts texts({{"unexpected_error_occured", "error %1"}});
    const auto starts = [this] {
        return std::count(engine->commands.begin(), engine->commands.end(),
                          "startEngine(2.15.12|2.15.12)");
    };
    overlay().showPanel(OverlayMode::StartUpProgress, "Loading");
    bindEngine();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const zelto_gui_test::WarningCapture log(QtCriticalMsg);
        engine->lastErrorCode = zelto::ZeltoEventEngineCriticalError;
        controller().receiveFromEngine(zelto::ZeltoEventEngineCriticalError);
        EXPECT_EQ(overlay().mode(), OverlayMode::FullWindowError);
        EXPECT_TRUE(overlay().text().contains("AE100")) << overlay().text().toStdString();
        EXPECT_FALSE(controller().engineRunning());
        // The log says why.
        const QStringList& logged = zelto_gui_test::WarningCapture::lines();
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains("could not be reached")) << logged[0].toStdString();
        ASSERT_EQ(actionShown(), "RETRY");
        overlay().form().action->click();
        EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
        EXPECT_EQ(overlay().text(), "Loading");
        EXPECT_EQ(starts(), attempt + 1);
        EXPECT_TRUE(controller().engineRunning());
    }
    // The database path is given once, before the first start.
    EXPECT_EQ(std::count_if(engine->commands.begin(), engine->commands.end(),
                            [](const std::string& command) {
                                return command.starts_with("setPersistentStoragePath");
                            }),
              1);
    EXPECT_FALSE(window->isClosing());
}

// No network at the first start (no consent stored yet): the error's button
// runs the start-up chain again from its network check, showing the error again
// while the network stays away; with the consent given the chain ends on the
// pages.
TEST_F(StartUpChain, NoNetworkAtTheFirstStartIsRetriedFromTheNetworkCheck) {
    const zelto_gui_test::KeyTexts texts({{"unexpected_error_occured", "error %1"}});
    bindEngine();
    engine->isActive = true;
    controller().receiveFromEngine(zelto::ZeltoEventEngineStart);
    ASSERT_EQ(overlay().mode(), OverlayMode::MessageBox);
    ASSERT_TRUE(overlay().text().contains("AE500")) << overlay().text().toStdString();
    ASSERT_EQ(actionShown(), "RETRY");

    overlay().form().action->click();
    EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay().mode() == OverlayMode::MessageBox; }, 30000))
        << "chain at " << controller().currentStep.toStdString();
    EXPECT_TRUE(overlay().text().contains("AE500")) << overlay().text().toStdString();
    EXPECT_EQ(controller().currentStep, "CheckNetwork");
    ASSERT_EQ(actionShown(), "RETRY");

    controller().settingsStore->setValue("GDPR", "1");
    overlay().form().action->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().startupFinished(); }, 30000))
        << "chain at " << controller().currentStep.toStdString();
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    EXPECT_EQ(window->currentPageCode(), app::PageCode::Speed);
    EXPECT_FALSE(window->isClosing());
}

// The local web service, freshly started: it knows no token of an earlier one.
class StartUpOnARefusedToken : public WindowFixture {
protected:
    zelto_test::peers::AppServicePeer service;
    zelto_test::ScopedEnv url{"ZELTO_WEB_SERVICE_URL", service.base_url()};
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE", service.ca_pem_path()};
    zelto_test::ScopedEnv connectivity{"ZELTO_CONNECTIVITY_PORT",
                                       std::to_string(service.connectivity_port())};
};

TEST_F(StartUpOnARefusedToken, TheChainEndsAfterOneNewTokenAndOneMoreHello) {
    // The data folder of an earlier run: consent given, a token valid for
    // another hour that an earlier service handed out.
    const app::TokenState stored{false, QDateTime::currentMSecsSinceEpoch() + 3600000, 300, 30,
                                 QStringLiteral("token-of-an-earlier-service")};
    ASSERT_TRUE(app::writeTokenText(app::AppPaths::instance().tokenPath(), stored.toText()));
    controller().settingsStore->setValue("GDPR", "1");
    bindEngine();

    controller().initializeAC_nextStep("_ZeltoEventEngineStart_");
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().startupFinished(); }, 30000))
        << "chain at " << controller().currentStep.toStdString();
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    EXPECT_EQ(overlay().text(), "from EOF initializeAC_nextStep");

    // A start on a good token sends one hello and no authentication.
    std::vector<std::string> chain;
    for (const auto& request : service.requests()) {
        if (request.service != "reversegeocode") {
            chain.push_back(request.service + " " + std::to_string(request.status));
        }
    }
    const std::vector<std::string> expected = {"hello 403", "authentication 200", "hello 200",
                                               "getAppConfig 200"};
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(service.requests_of("hello").back().body["token"],
              controller().authentication->token().toStdString());
}

// The local web service out of reach (its port refusing) and back on the
// same address: the URL is read at each call.
class StartUpWithTheServiceDown : public WindowFixture {
protected:
    StartUpWithTheServiceDown() {
        bindEngine();
        engine->isActive = true;
    }
    void serviceDown() {
        url.emplace("ZELTO_WEB_SERVICE_URL",
                    "https://127.0.0.1:" +
                        std::to_string(zelto_test::peers::AppServicePeer::closed_port()) +
                        "/ruvoV2");
    }
    void serviceBack() { url.emplace("ZELTO_WEB_SERVICE_URL", service.base_url()); }
    static bool shows(OverlayMode mode, const QString& code) {
        return QTest::qWaitFor(
            [&] { return overlay().mode() == mode && overlay().text().contains(code); }, 30000);
    }
    void waitForTheEndOfTheChain() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller().startupFinished(); }, 30000))
            << "chain at " << controller().currentStep.toStdString() << ", overlay "
            << overlay().mode() << " " << overlay().text().toStdString();
        EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
        EXPECT_FALSE(window->isClosing());
    }

    zelto_test::peers::AppServicePeer service;
    std::optional<zelto_test::ScopedEnv> url{std::in_place, "ZELTO_WEB_SERVICE_URL",
                                             service.base_url()};
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE", service.ca_pem_path()};
    zelto_test::ScopedEnv connectivity{"ZELTO_CONNECTIVITY_PORT",
                                       std::to_string(service.connectivity_port())};
    const zelto_gui_test::KeyTexts texts{{{"unexpected_error_occured", "error %1"}}};
};

// A returning user (consent given) whose service refuses at the start: the
// call the chain waits on gets no answer, whether it is the hello on a good
// token or the authentication a spent one needs. The error says the start
// failed instead of the pages showing as if it had not; its button runs the
// chain again, and once the service is back one press reaches the pages.
TEST_F(StartUpWithTheServiceDown, AConsentedStartWithoutTheServiceShowsError100AndRetries) {
    struct Case {
        const char* name;
        qint64 validFor;         // of the stored token, from now
        const char* unanswered;  // the call
        const char* step;        // the step that waits on it
    };
    const Case cases[] = {{"good token", 3600000, "hello", "Hello"},
                          {"spent token", -1000, "authentication", "Authentification"}};
    controller().settingsStore->setValue("GDPR", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::TokenState stored{false, QDateTime::currentMSecsSinceEpoch() + c.validFor, 300,
                                     30, QStringLiteral("token-of-this-service")};
        ASSERT_TRUE(app::writeTokenText(app::AppPaths::instance().tokenPath(), stored.toText()));
        controller().authentication->startProcess();  // reads the token file again
        controller().startupSteps = {"CheckNetwork", "Authentification", "CheckGDPR", "Hello",
                                     "CheckGDPR",    "GetAppConfig",     "GDPR"};
        serviceDown();
        const zelto_gui_test::WarningCapture log(QtWarningMsg);
        controller().initializeAC_nextStep("_ZeltoEventEngineStart_");
        ASSERT_TRUE(shows(OverlayMode::FullWindowError, "AE100"))
            << "chain at " << controller().currentStep.toStdString() << ", overlay "
            << overlay().mode() << " " << overlay().text().toStdString();
        EXPECT_EQ(controller().currentStep.toStdString(), c.step);
        EXPECT_TRUE(
            std::ranges::any_of(zelto_gui_test::WarningCapture::lines(), [&](const QString& line) {
                return line.contains(c.unanswered) && line.contains("no answer");
            }));
        if (std::string_view(c.unanswered) == "authentication") {
            // Nothing is tried again behind the error's back.
            EXPECT_FALSE(controller().authentication->refreshPending());
        }
        ASSERT_EQ(actionShown(), "RETRY");

        serviceBack();
        overlay().form().action->click();
        EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
        waitForTheEndOfTheChain();
        EXPECT_NE(controller().webServices->helloReply(), nullptr);
        overlay().showPanel(OverlayMode::Closed, "reset");
    }
}

// The first start (no consent yet): its hello is refused once. The hello
// error's button runs the chain again, which reaches the consent, instead of
// closing the panel and, with no page behind it, ending the program.
TEST_F(StartUpWithTheServiceDown, AFirstStartWhoseHelloFailedRetriesToTheConsent) {
    service.script("hello", {.status = 500});
    controller().initializeAC_nextStep("_ZeltoEventEngineStart_");
    ASSERT_TRUE(shows(OverlayMode::FullWindowError, "AE520"))
        << "chain at " << controller().currentStep.toStdString() << ", overlay " << overlay().mode()
        << " " << overlay().text().toStdString();
    ASSERT_EQ(actionShown(), "RETRY");
    overlay().form().action->click();
    EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
    ASSERT_TRUE(QTest::qWaitFor([] { return overlay().mode() == OverlayMode::Consent; }, 30000))
        << "chain at " << controller().currentStep.toStdString() << ", overlay " << overlay().mode()
        << " " << overlay().text().toStdString();
    EXPECT_FALSE(window->isClosing());
    EXPECT_EQ(service.requests_of("hello").size(), 2u);
}

}  // namespace
