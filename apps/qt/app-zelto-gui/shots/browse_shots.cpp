// The browsing test page in the main window, in the looks of one test: opened
// from the menu (start button), fetching its settings on a relaunch, running
// with the browser's picture, graded after five pages, with failed pages,
// and with the test disabled. The page is fed as the controller feeds it.
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "app/bridge/live_view.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_browse_test.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

const QStringList kBrowseShotUrls = {
    "https://www.example.org/", "https://news.example.net/today",
    "http://shop.example.com/catalogue/summer", "https://video.example.tv/",
    "https://a-very-long-address-for-a-documentation-site.example.org/manual/index.html"};

// The main window on the browsing page as the menu opens it.
std::unique_ptr<app::MainWindow> browseWindow() {
    auto window = mainWindow();
    app::windowObjects().rootMenu->selectByName("browse");
    // The start-up screen ends as the start-up chain would end it.
    overlay().showPanel(OverlayMode::Closed, "browse shots");
    return window;
}

PageBrowseTest& browsePage() {
    return *app::windowObjects().browsePage;
}

// The user pressed the start button (the idle engine starts nothing), then
// the engine's browse configuration named the pages.
void startWithUrls() {
    browsePage().startTest();
    browsePage().setUrls(kBrowseShotUrls);
}

// A web page as the browser would draw it, handed to the live view.
void showBrowserPicture(app::ApplicationController& controller) {
    ui::LiveView* view = controller.browseView;
    if (view == nullptr) {
        return;
    }
    QImage picture(1280, 720, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 1280, 90, QColor(12, 102, 172));
    painter.fillRect(80, 140, 700, 40, QColor(60, 60, 60));
    for (int line = 0; line < 10; ++line) {
        painter.fillRect(80, 220 + 36 * line, 640 - (line % 3) * 90, 14, QColor(150, 150, 150));
    }
    painter.fillRect(840, 140, 360, 260, QColor(224, 234, 244));
    painter.end();
    zelto::ViewContainer::ImageConfig config;
    config.pixelFormat = 0;
    config.width = 1280;
    config.height = 720;
    view->setFrame(picture.constBits(), config);
}

struct BrowseShotSample {
    std::uint32_t time;
    double rate;
    const char* status;
};

void showSamples(const std::vector<BrowseShotSample>& samples, bool disabled) {
    QList<std::uint64_t> bytes;
    QList<std::uint32_t> times;
    QList<double> rates;
    QStringList statuses;
    for (const BrowseShotSample& sample : samples) {
        bytes.append(250000);
        times.append(sample.time);
        rates.append(sample.rate);
        statuses.append(sample.status);
        browsePage().showUrlResults(bytes, times, rates, statuses, disabled);
        browsePage().setProgress(static_cast<double>(rates.size()) * 100.0 / 5);
    }
}

// Lets the arcs' animations (500 ms) end.
void settleArcs() {
    settle();
    settle();
}

}  // namespace

void addBrowseShots(ShotList& shots) {
    shots.push_back({"browse_start", [] {
                         auto window = browseWindow();
                         settleArcs();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"browse_relaunch_config", [] {
                         // A relaunch from the results: no start button, the
                         // masks under the status.
                         auto window = mainWindow();
                         app::windowObjects().rootMenu->selectByName("parameters");
                         app::ApplicationController* controller = window->controller();
                         controller->launchTest("Browse");
                         controller->pendingAction = app::ApplicationController::Test;
                         window->showPage(app::PageCode::Browse);
                         overlay().showPanel(OverlayMode::Closed, "browse shots");
                         browsePage().setStatus(true, true,
                                                window->translateKey("GetServerConfig"));
                         settleArcs();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"browse_running", [] {
                         auto window = browseWindow();
                         startWithUrls();
                         showBrowserPicture(*window->controller());
                         showSamples({{850, 87.25, "Ok"}}, false);
                         settleArcs();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"browse_graded", [] {
                         auto window = browseWindow();
                         startWithUrls();
                         showBrowserPicture(*window->controller());
                         showSamples({{850, 87.25, "Ok"},
                                      {1234, 62.5, "Ok"},
                                      {3120, 41.8, "Ok"},
                                      {10000, 12.0, "Timeout"},
                                      {642, 75, "Ok"}},
                                     false);
                         settleArcs();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"browse_failed", [] {
                         // Two pages loaded, the third failed, the last two
                         // skipped once the time ran out: the end of the
                         // pages draws every card as it ended.
                         auto window = browseWindow();
                         startWithUrls();
                         showBrowserPicture(*window->controller());
                         showSamples({{850, 87.25, "Ok"},
                                      {1234, 62.5, "Ok"},
                                      {0, 0, "Error"},
                                      {0, 0, "Skip"},
                                      {0, 0, "Skip"}},
                                     false);
                         browsePage().endCards();
                         settleArcs();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"browse_disabled", [] {
                         auto window = browseWindow();
                         startWithUrls();
                         showSamples({{0, 0, "Ok"}, {0, 0, "Ok"}, {0, 0, "Ok"}}, true);
                         settleArcs();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
}

}  // namespace shots
