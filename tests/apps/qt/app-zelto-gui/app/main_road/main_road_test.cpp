// The program's main road on fresh folders, against the local peers: the
// web service out of reach at first (its host unknown, then refusing
// connections), each failed start shows its error and the error's button
// starts the engine again; once the service is there, the window starts the
// process's engine on the Qt loop, the start-up chain
// authenticates, greets and fetches the application configuration, the
// consent pop-up asks and a click accepts, the start page shows, a speed
// test from the speed page's start button ends on the result page as one
// history row that the user's synchronise brings back once lost, a second start of zeltoGui hands
// over "focus" and ends, and closing ends the loop once the engine has stopped.
// A returning user (consent given, tokens held) whose web service refuses at
// the start: the error, and once the service is back on its port one press
// of its button reaches the pages, where a speed test runs to its result.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "account/gdpr_ask.h"
#include "account/gdpr_ask_form.h"
#include "app/auth/string_scrambler.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/startup/single_instance.h"
#include "app/stores/history_database.h"
#include "app/stores/settings_database.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/local_program_services.h"
#include "apps/support/qt_printers.h"
#include "apps/support/qt_test_environment.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "shell/front_of_all.h"
#include "support/child_process.h"
#include "support/peers/fake_dns_server.h"
#include "tcp_relay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path programPath() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "apps/qt/app-zelto-gui/zeltoGui";
}

class MainRoad : public testing::Test, protected zelto_test::LocalProgramServices {
protected:
    // The engine's names go to a name server that knows none of them, on
    // loopback: an unknown host fails at once, network or none. The engine's
    // resolver reads its servers at the process's first lookup, which is this
    // test's.
    zelto_test::peers::FakeDnsServer dns;
    zelto_test::ScopedEnv nameServers{"ZELTO_DNS_SERVERS", dns.server()};
    // Until the test puts the service's own back.
    std::optional<zelto_test::ScopedEnv> unreachable{std::in_place, "ZELTO_WEB_SERVICE_URL",
                                                     "https://zelto-service.invalid/ruvoV2"};
    const zelto_gui_test::KeyTexts texts{{{"unexpected_error_occured", "error %1"}}};

    static std::unique_ptr<app::MainWindow> openWindow() {
        app::AppPaths& paths = app::AppPaths::instance();
        auto window = std::make_unique<app::MainWindow>(0, paths.dataDir(), paths.tempDir());
        window->show();
        return window;
    }
    static FrontOfAll& overlay() { return *app::windowObjects().overlay; }
    // The start failed for the web service: error 100, in place of "Loading".
    static bool failedStart() {
        return QTest::qWaitFor(
            [] {
                return overlay().mode() == OverlayMode::FullWindowError &&
                       overlay().text().contains("AE100");
            },
            60000);
    }
    static void retry() {
        QPushButton* action = overlay().form().action;
        ASSERT_FALSE(action->isHidden());
        ASSERT_EQ(action->text(), "RETRY");
        QTest::mouseClick(action, Qt::LeftButton);
        EXPECT_EQ(overlay().mode(), OverlayMode::StartUpProgress);
    }
    // The start page: the page of the default test.
    static void waitForTheStartPage(app::MainWindow& window) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.currentPageCode() == app::PageCode::Speed; }, 10000))
            << "page " << window.currentPageCode();
        EXPECT_NE(app::windowObjects().speedPage, nullptr);
    }
    // A speed test from the speed page's start button, with short phases, to
    // its result page.
    static void runSpeedTest(app::MainWindow& window) {
        app::ApplicationController& controller = *window.controller();
        window.openMenuPage("speed");
        PageSpeedTest* speedPage = app::windowObjects().speedPage;
        ASSERT_NE(speedPage, nullptr);
        ASSERT_TRUE(controller.preparedConfigs && !controller.preparedConfigs->empty());
        zelto::TestConfig& config = controller.preparedConfigs->front();
        config.speed().download().setDuration(1000);
        config.speed().upload().setDuration(1000);
        ASSERT_FALSE(speedPage->form().BUTTON_launch->isHidden());
        QTest::mouseClick(speedPage->form().BUTTON_launch, Qt::LeftButton);
        // 37210 stores the result and shows the results zone (page code 100).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.currentPageCode() == app::PageCode::Results; }, 120000))
            << "last event " << controller.lastEventCode << ", overlay " << overlay().mode() << " "
            << overlay().text().toStdString();
        const std::optional<zelto::TestResult> result = controller.engineAccess().lastResult();
        ASSERT_TRUE(result);
        ASSERT_NE(result->resultId(), 0u);
        EXPECT_EQ(result->globalStatus(), zelto::TestStatusOk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.testRunning; }, 30000));
    }
    // Closing: the loop ends with 0 once the engine reported its stop.
    static void closeAndWaitForTheEngineStop(app::MainWindow& window) {
        QTimer::singleShot(0, &window, [&] { window.close(); });
        QTimer::singleShot(60000, &window, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_EQ(window.controller()->lastEventCode, zelto::ZeltoEventEngineStop);
    }
};

TEST_F(MainRoad, StartSpeedTestSecondStartAndClose) {
    ASSERT_TRUE(fs::exists(programPath())) << "build zeltoGui";
    const std::unique_ptr<app::MainWindow> window = openWindow();
    auto* server = new app::SingleInstanceServer(window.get());
    ASSERT_TRUE(server->listening());
    app::ApplicationController& controller = *window->controller();
    FrontOfAll& overlay = MainRoad::overlay();

    // A start that cannot reach the web service: the error, with a button
    // that starts the engine again, instead of "Loading" for ever.
    ASSERT_TRUE(failedStart()) << "host unknown: overlay " << overlay.mode() << " "
                               << overlay.text().toStdString();
    EXPECT_GT(dns.question_count(), 0u);
    unreachable.reset();
    unreachable.emplace(
        "ZELTO_WEB_SERVICE_URL",
        "https://127.0.0.1:" + std::to_string(zelto_test::peers::AppServicePeer::closed_port()) +
            "/ruvoV2");
    retry();
    ASSERT_TRUE(failedStart()) << "connection refused: overlay " << overlay.mode() << " "
                               << overlay.text().toStdString();
    EXPECT_TRUE(service.requests().empty());
    // The service is there: one press more reaches the consent.
    unreachable.reset();
    retry();

    // Start-up: on fresh folders the chain asks for consent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay.mode() == OverlayMode::Consent; }, 60000))
        << "chain at " << controller.currentStep.toStdString() << ", overlay " << overlay.mode()
        << " " << overlay.text().toStdString();
    const std::vector<std::string> chainServices = {"authentication", "hello", "getAppConfig"};
    std::vector<std::string> seen;
    for (const auto& request : service.requests()) {
        if (std::ranges::count(chainServices, request.service) > 0) {
            seen.push_back(request.service);
        }
    }
    EXPECT_EQ(seen, chainServices);
    // The consent pop-up asks for a first consent; its button accepts.
    GDPRask* consent = overlay.gdprPanel;
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(consent->isVisible());
    EXPECT_TRUE(consent->firstConsent);
    QTest::mouseClick(consent->form().BUTTON_GDPR_yes, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.startupFinished(); }, 30000));
    EXPECT_EQ(overlay.mode(), OverlayMode::Closed);
    EXPECT_EQ(controller.settingsStore->value("GDPR").toStdString(),
              service.built_in_reply("getAppConfig")["EULAVersion"].get<std::string>());
    EXPECT_TRUE(controller.engineAccess().active());
    waitForTheStartPage(*window);

    runSpeedTest(*window);
    if (HasFatalFailure()) {
        return;
    }
    const std::optional<zelto::TestResult> result = controller.engineAccess().lastResult();
    const std::vector<zelto::TestResult> rows = window->historyDatabase()->load(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].resultId(), result->resultId());
    EXPECT_TRUE(window->historyDatabase()->load(7).empty());

    // A result the service holds but the history lacks (delivered from the
    // engine's queue after the program was killed): the user's synchronise
    // brings it back from what the service stored.
    ASSERT_EQ(window->historyDatabase()->removeResults({result->resultId()}).size(), 1u);
    ASSERT_TRUE(window->historyDatabase()->load(4).empty());
    controller.settingsStore->setValue("Identity", "user@example.org");
    controller.settingsStore->setValue("Credential", app::scrambleSecret("secret"));
    controller.pendingAction = app::ApplicationController::Synchronize;
    controller.runPendingAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->historyDatabase()->load(4).empty(); }, 30000))
        << "synchronizeHistory requests: " << service.requests_of("synchronizeHistory").size();
    const std::vector<zelto::TestResult> synchronised = window->historyDatabase()->load(4);
    ASSERT_EQ(synchronised.size(), 1u);
    EXPECT_EQ(synchronised[0].resultId(), result->resultId());
    ASSERT_TRUE(synchronised[0].speed() && synchronised[0].speed()->download());
    EXPECT_NEAR(synchronised[0].speed()->download()->averageExcludingSlowStart(),
                result->speed()->download()->averageExcludingSlowStart(), 1000.0);

    // A second start hands "focus" over and ends with 0.
    QSignalSpy focused(server, &app::SingleInstanceServer::focused);
    const fs::path output = zelto_gui_test::tempDir() / "second.log";
    zelto_test::ChildProcess second({programPath().string()}, output);
    // The child needs nothing of this loop: the socket takes its message.
    const std::optional<int> status = second.wait(30s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(focused.count() > 0 || focused.wait(5000));

    closeAndWaitForTheEngineStop(*window);
}

TEST_F(MainRoad, AConsentedStartWithTheServiceRefusingIsRetriedToAResult) {
    unreachable.reset();
    {
        // The first start: the consent given, the program and the engine
        // each holding a token of the service.
        const std::unique_ptr<app::MainWindow> first = openWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return overlay().mode() == OverlayMode::Consent; }, 60000))
            << "overlay " << overlay().mode() << " " << overlay().text().toStdString();
        QTest::mouseClick(overlay().gdprPanel->form().BUTTON_GDPR_yes, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->controller()->startupFinished(); }, 30000));
        closeAndWaitForTheEngineStop(*first);
    }
    const std::size_t authentications = service.requests_of("authentication").size();

    // The next start meets a service that refuses connections on its port.
    zelto_gui_test::TcpRelay relay(service.port());
    ASSERT_NE(relay.port(), 0);
    const zelto_test::ScopedEnv down(
        "ZELTO_WEB_SERVICE_URL", "https://127.0.0.1:" + std::to_string(relay.port()) + "/ruvoV2");
    const std::unique_ptr<app::MainWindow> window = openWindow();
    app::ApplicationController& controller = *window->controller();
    ASSERT_TRUE(failedStart()) << "chain at " << controller.currentStep.toStdString()
                               << ", overlay " << overlay().mode() << " "
                               << overlay().text().toStdString();
    EXPECT_TRUE(controller.engineAccess().active());
    EXPECT_EQ(service.requests_of("authentication").size(), authentications);

    // The service is back on that port: one press reaches the pages, and a
    // test runs to its result, without a restart.
    ASSERT_TRUE(relay.open());
    retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.startupFinished(); }, 60000))
        << "chain at " << controller.currentStep.toStdString() << ", overlay " << overlay().mode()
        << " " << overlay().text().toStdString();
    EXPECT_EQ(overlay().mode(), OverlayMode::Closed);
    waitForTheStartPage(*window);
    runSpeedTest(*window);
    EXPECT_GT(relay.connections(), 0u);
    closeAndWaitForTheEngineStop(*window);
}

}  // namespace
