// A speed test from the speed page's start button, end to end against the
// local peers: the program starts its engine, the user opens the speed page
// from the menu and presses start; the phases fill the result strip and the
// result page is shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/settings_database.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "apps/support/local_program_services.h"
#include "apps/support/qt_printers.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/front_of_all.h"
#include "shell/loader.h"

namespace {

class SpeedRoad : public testing::Test, protected zelto_test::LocalProgramServices {};

TEST_F(SpeedRoad, TheStartButtonRunsATestThatFillsTheStripAndShowsTheResults) {
    app::AppPaths& paths = app::AppPaths::instance();
    auto window = std::make_unique<app::MainWindow>(0, paths.dataDir(), paths.tempDir());
    window->show();
    window->windowActive = true;  // offscreen windows never get the focus
    app::ApplicationController& controller = *window->controller();
    FrontOfAll& overlay = *app::windowObjects().overlay;

    // Start-up on fresh folders, consent accepted as the consent panel does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay.mode() == OverlayMode::Consent; }, 60000))
        << "chain at " << controller.currentStep.toStdString();
    overlay.showPanel(OverlayMode::Closed, "consent accepted");
    controller.settingsStore->setValue("GDPR", "1");
    controller.initializeAC_nextStep(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.startupFinished(); }, 30000));

    window->openMenuPage("speed");
    PageSpeedTest* page = app::windowObjects().speedPage;
    ASSERT_NE(page, nullptr);
    Ui::PageSpeedTest& form = page->form();
    ASSERT_TRUE(controller.preparedConfigs && !controller.preparedConfigs->empty());
    zelto::TestConfig& config = controller.preparedConfigs->front();
    config.speed().download().setDuration(1000);
    config.speed().upload().setDuration(1000);
    ASSERT_FALSE(form.BUTTON_launch->isHidden());
    QTest::mouseClick(form.BUTTON_launch, Qt::LeftButton);
    EXPECT_TRUE(form.ZONE_homePage->isHidden());

    ASSERT_TRUE(QTest::qWaitFor([&] { return window->currentPageCode() == app::PageCode::Results; },
                                120000))
        << "last event " << controller.lastEventCode;
    ASSERT_EQ(app::windowObjects().speedPage, page);
    for (QLabel* figure : {form.TXT_resultsDownPeak, form.TXT_resultsDownAvg,
                           form.TXT_resultsUpPeak, form.TXT_resultsUpAvg, form.TXT_resultsLatMin,
                           form.TXT_resultsLatAvg, form.TXT_resultsLatJitter}) {
        EXPECT_FALSE(figure->text().trimmed().isEmpty()) << figure->objectName().toStdString();
        EXPECT_NE(figure->text(), "...") << figure->objectName().toStdString();
    }
    EXPECT_GT(form.TXT_resultsDownPeak->text().toDouble(), 0);
    EXPECT_FALSE(form.LOADER_result->isStarted());
    EXPECT_TRUE(form.ZONE_gauge->isHidden());
    EXPECT_TRUE(window->form().results->isVisible());
    EXPECT_NE(app::windowObjects().resultsPage, nullptr);

    // One click on restart runs the next test on the speed page, with the
    // automatic server choice, not the form's placeholders.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.testRunning; }, 30000));
    QTest::mouseClick(app::windowObjects().resultsPage->form().BUTTON_result_restart,
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const PageSpeedTest* again = app::windowObjects().speedPage;
            return again != nullptr && window->currentPageCode() == app::PageCode::Speed &&
                   controller.testRunning;
        },
        30000));
    const Ui::PageSpeedTest& running = app::windowObjects().speedPage->form();
    EXPECT_TRUE(running.ZONE_homePage->isHidden());
    EXPECT_EQ(running.TXT_serverDescName->text(), window->translateKey("AutomaticServerSelection"));
    EXPECT_NE(running.TXT_serverDescAdd->text(), "...");
    EXPECT_TRUE(running.LOGO_IPv6_Server->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.testRunning; }, 120000))
        << "last event " << controller.lastEventCode;

    // Closing ends the loop once the engine has stopped.
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QTimer::singleShot(60000, window.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

}  // namespace
