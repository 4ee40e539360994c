// The speed test page in the main window, in the looks of one test: the start
// screen as the menu opens it, the download and the upload running with their
// live rate on the gauge and the rate chart, a test stopped during its
// download, large figures in kbit/s, the latency phase, and the graded strip
// once the three phases ended.
// The page is fed as the controller feeds it.
#include <string>
#include <vector>

#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "engine/api/test/test.h"
#include "pages/page_speed_test.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

std::unique_ptr<app::MainWindow> speedWindow() {
    auto window = mainWindow();
    window->windowActive = true;  // the arcs animate only with the focus
    app::windowObjects().rootMenu->selectByName("speed");
    overlay().showPanel(OverlayMode::Closed,
                        "speed page shot");  // the start-up overlay never closes here
    return window;
}

PageSpeedTest& speedPage() {
    return *app::windowObjects().speedPage;
}

// The gauge's animations last 500 ms.
void settleGauge() {
    settle();
    settle();
}

// A download part's samples: a ramp to about `top` bit/s (92 Mbit/s),
// `count` samples of 100 ms, the first three in slow start.
std::vector<zelto::TestBitrateSample> downloadSamples(int count, double top = 92e6) {
    std::string json;
    for (int i = 0; i < count; ++i) {
        const double rate = top * (1 - 1.0 / (i + 2)) + (i % 3) * top / 60;
        json += (i ? "," : "") + std::string(R"({"bitrate":)") + std::to_string(rate) +
                R"(,"duration":100,"slowStartPeriod":)" + (i < 3 ? "true" : "false") +
                R"(,"timeProgressExcludingSlowStart":)" +
                std::to_string(i < 3 ? 0 : (i - 3) * 2.5) + "}";
    }
    // Samples read into their test's record, which must outlive them.
    static std::vector<zelto::Test> tests;
    zelto::Test& test = tests.emplace_back();
    (void)test.fromJson(R"({"config":{"type":4},"speed":{"download":{"samples":[)" + json + "]}}}");
    return test.speed()->download()->samples();
}

void runDownload(PageSpeedTest& page, int samples, double top = 92e6) {
    page.startTest();
    page.setStatusText(app::MainWindow::instance()->translateKey("ServerConnection"));
    page.startTransfer(10000, "download");
    page.setServerDisplay("cs", "Paris, Ile-de-France", "10 Gb/s Example Hosting", "fr", "",
                          "https://hosting.example", true);
    for (int count = 1; count <= samples; ++count) {
        page.addBitrateSamples(downloadSamples(count, top));
    }
    page.setStatusText(app::MainWindow::instance()->translateKey("DataReception"));
}

void finishTransfers(PageSpeedTest& page) {
    page.showDownloadResult("92345678", "90123456", "0.01000", "25.400", "3.1000");
    page.waitUpload();
    page.startTransfer(10000, "upload");
    page.showUploadResult("41234567", "40012345", "31.200", "4.5000");
}

QList<double> latencies(int count) {
    QList<double> values;
    for (int i = 0; i < count; ++i) {
        values.append(11.5 + (i * 7 % 5) * 0.8);
    }
    return values;
}

}  // namespace

void addSpeedPageShots(ShotList& shots) {
    shots.push_back({"speed_page_start", [] {
                         auto window = speedWindow();
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"speed_page_start_full", [] {
                         // The full test's start screen says what the full test does.
                         auto window = mainWindow();
                         window->windowActive = true;
                         app::windowObjects().rootMenu->selectByName("full");
                         overlay().showPanel(OverlayMode::Closed, "full test shot");
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"speed_page_download", [] {
                         auto window = speedWindow();
                         runDownload(speedPage(), 30);
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back(
        {"speed_page_upload", [] {
             auto window = speedWindow();
             PageSpeedTest& page = speedPage();
             runDownload(page, 40);
             page.showDownloadResult("92345678", "90123456", "0.01000", "25.400", "3.1000");
             page.waitUpload();
             page.startTransfer(10000, "upload");
             for (int count = 1; count <= 20; ++count) {
                 page.addBitrateSamples(downloadSamples(count));
             }
             page.setStatusText(app::MainWindow::instance()->translateKey("DataUpload"));
             settleGauge();
             return std::unique_ptr<QWidget>(std::move(window));
         }});
    shots.push_back({"speed_page_stopped", [] {
                         // Stopped during the download: the start screen is back
                         // under the message.
                         auto window = speedWindow();
                         PageSpeedTest& page = speedPage();
                         runDownload(page, 12);
                         page.showStopped();
                         overlay().showPanel(OverlayMode::Toast,
                                             window->translateKey("TestCanceled"), true);
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"speed_page_kbps", [] {
                         // 66 Gbit/s in kbit/s: eight figures that must fit.
                         auto window = speedWindow();
                         window->controller()->appSettings->setUnit("kbps");
                         PageSpeedTest& page = speedPage();
                         runDownload(page, 40);
                         page.showDownloadResult("66365000000", "64012345678", "-", "-", "-");
                         page.waitUpload();
                         page.startTransfer(10000, "upload");
                         page.showUploadResult("41234567", "40012345", "-", "-");
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"speed_page_kbps_live", [] {
                         // 37 Gbit/s live in kbit/s: eight figures inside the ring.
                         auto window = speedWindow();
                         window->controller()->appSettings->setUnit("kbps");
                         runDownload(speedPage(), 40, 37.6e9);
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"speed_page_latency", [] {
                         auto window = speedWindow();
                         PageSpeedTest& page = speedPage();
                         runDownload(page, 40);
                         finishTransfers(page);
                         page.startLatency(10);
                         page.showLatencyProgress(latencies(6));
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"speed_page_graded", [] {
                         auto window = speedWindow();
                         PageSpeedTest& page = speedPage();
                         runDownload(page, 40);
                         finishTransfers(page);
                         page.startLatency(10);
                         page.showLatencyProgress(latencies(10));
                         page.playLatencyEnd();
                         page.showLatencyResult("11.500000", "12.860000", "0.9600000");
                         settleGauge();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
}

}  // namespace shots
