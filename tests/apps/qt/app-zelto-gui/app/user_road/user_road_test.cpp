// A user's road through the speed test on a real display, with the mouse:
// the consent is accepted, a speed test started from the start button shows
// its live rate with the unit during the download, the stop button stops it
// midway and the page comes back to its start screen saying so, and a second
// test started the same way ends with its results in the chosen unit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "account/gdpr_ask.h"
#include "account/gdpr_ask_form.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/stores/application_setting.h"
#include "app/stores/history_database.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "apps/support/local_program_services.h"
#include "apps/support/qt_printers.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "shell/front_of_all.h"
#include "shell/loader.h"
#include "shell/root_menu_top.h"

namespace {

class UserRoad : public testing::Test, protected zelto_test::LocalProgramServices {};

void setDurations(app::ApplicationController& controller, int milliseconds) {
    ASSERT_TRUE(controller.preparedConfigs && !controller.preparedConfigs->empty());
    zelto::TestConfig& config = controller.preparedConfigs->front();
    config.speed().download().setDuration(milliseconds);
    config.speed().upload().setDuration(milliseconds);
}

TEST_F(UserRoad, ASpeedTestShowsItsRateStopsAndStartsAgain) {
    app::AppPaths& paths = app::AppPaths::instance();
    auto window = std::make_unique<app::MainWindow>(0, paths.dataDir(), paths.tempDir());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    app::ApplicationController& controller = *window->controller();
    FrontOfAll& overlay = *app::windowObjects().overlay;

    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay.mode() == OverlayMode::Consent; }, 60000))
        << "chain at " << controller.currentStep.toStdString();
    ASSERT_NE(overlay.gdprPanel, nullptr);
    QTest::mouseClick(overlay.gdprPanel->form().BUTTON_GDPR_yes, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.startupFinished(); }, 30000));

    window->openMenuPage("speed");
    PageSpeedTest* page = app::windowObjects().speedPage;
    ASSERT_NE(page, nullptr);
    Ui::PageSpeedTest& form = page->form();
    const QString unit = controller.appSettings->unitName();
    ASSERT_FALSE(unit.isEmpty());

    // A long download, stopped once its rate shows.
    setDurations(controller, 20000);
    ASSERT_TRUE(form.BUTTON_launch->isVisible());
    QTest::mouseClick(form.BUTTON_launch, Qt::LeftButton);
    // The download's icon and a rate on the gauge.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return form.LOGO_gaugePhase->text() == "&#xe008;" &&
                   form.TXT_gaugeResult->text().trimmed().toDouble() > 0;
        },
        60000))
        << "last event " << controller.lastEventCode;
    EXPECT_TRUE(form.TXT_gaugeResult->isVisible());
    EXPECT_EQ(form.TXT_gaugeResultUnit->text(), unit);
    EXPECT_TRUE(form.TXT_gaugeResultUnit->isVisible());

    auto* stop = app::windowObjects().topBar->findChild<QPushButton*>("BUTTON_rootMenu");
    ASSERT_NE(stop, nullptr);
    QElapsedTimer stopping;
    stopping.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.BUTTON_launch->isVisible(); }, 5000))
        << "last event " << controller.lastEventCode;
    RecordProperty("stop_to_start_screen_ms", static_cast<int>(stopping.elapsed()));
    EXPECT_FALSE(form.LOADER_result->isStarted());
    EXPECT_FALSE(form.TXT_gaugeResult->isVisible());
    EXPECT_EQ(overlay.text(), "TestCanceled");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.testRunning; }, 30000));
    EXPECT_EQ(stop->text(), QString(QChar(0xe001)));  // the menu glyph again
    EXPECT_TRUE(window->historyDatabase()->load(4).empty());

    // Again, to its end.
    setDurations(controller, 1000);
    QTest::mouseClick(form.BUTTON_launch, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->currentPageCode() == app::PageCode::Results; },
                                120000))
        << "last event " << controller.lastEventCode;
    for (QLabel* label : {form.TXT_resultsDownPeakUnit, form.TXT_resultsUpPeakUnit}) {
        EXPECT_EQ(label->text(), unit) << label->objectName().toStdString();
    }
    for (QLabel* label : {form.TXT_resultsDownAvg, form.TXT_resultsUpAvg}) {
        EXPECT_TRUE(label->text().endsWith(" " + unit)) << label->text().toStdString();
    }
    EXPECT_EQ(window->historyDatabase()->load(4).size(), 1u);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.testRunning; }, 30000));
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QTimer::singleShot(60000, window.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

}  // namespace
