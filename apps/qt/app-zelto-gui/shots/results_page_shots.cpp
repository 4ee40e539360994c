// The result page in the main window after a test, on each of its tabs: the
// analysis of a speed test with its server and TCP frames open, the score of
// a full test, the comparison and the share tab. The window's engine has no
// last result, so the views in the content zone stay empty, but for the
// comparison of a fast speed test in kbit/s.
#include <QString>
#include <optional>

#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

// A speed test at 40 Gbit/s with the provider figures it is compared with.
zelto::TestResult fastSpeedResult() {
    zelto::TestResult result;
    (void)result.fromJson(
        R"({"resultId":8,"globalStatus":1001,"config":{"type":4},"speed":{"download":)"
        R"({"peak":44072000000,"averageExcludingSlowStart":40281000000}},)"
        R"("localStats":[{"isp":"Example Fibre","samples":120,"downloadAverage":910000},)"
        R"({"isp":"Other Net","samples":80,"downloadAverage":350000}],)"
        R"("countryStats":[{"isp":"Example Fibre","samples":4000,"downloadAverage":640000}],)"
        R"("localRecord":{},"countryRecord":{}})");
    return result;
}

// The window at the end of a test of `pageCode`, its result page on `tab`,
// the rates in `unit`.
std::unique_ptr<QWidget> resultWindow(app::PageCode pageCode, const QString& tab,
                                      std::optional<zelto::TestResult> last = {},
                                      const QString& unit = QStringLiteral("Mbps")) {
    auto window = mainWindow(std::move(last), {});
    window->controller()->appSettings->translate();  // the unit names, as a language load does
    window->controller()->appSettings->setUnit(unit);
    app::windowObjects().rootMenu->selectByName(pageCode == app::PageCode::FullResults ? "full"
                                                                                       : "speed");
    overlay().showPanel(OverlayMode::Closed, "result page shot");
    window->newResultsPage();
    if (pageCode == app::PageCode::FullResults) {
        window->showResults(
            app::PageCode::FullResults);  // the summary, and a new result page over it
    }
    PageResults& page = *app::windowObjects().resultsPage;
    page.setServerDisplay("cs", "Paris, Ile-de-France", "10 Gb/s Example Hosting", "fr", "",
                          "https://hosting.example", true);
    page.setTcpDownload(pageCode == app::PageCode::FullResults, "0.01", "25.4", "3.1");
    page.setTcpUpload(pageCode == app::PageCode::FullResults, "31.2", "-");
    if (pageCode != app::PageCode::FullResults) {
        window->showResults(pageCode);
    }
    page.swapTcpDown(true);
    page.swapTcpUp(true);
    if (!tab.isEmpty()) {
        page.mouseClick(tab);
    }
    settle();
    return std::unique_ptr<QWidget>(std::move(window));
}

}  // namespace

void addResultsPageShots(ShotList& shots) {
    shots.push_back(
        {"results_page_analyse", [] { return resultWindow(app::PageCode::Speed, {}); }});
    shots.push_back(
        {"results_page_score", [] { return resultWindow(app::PageCode::FullResults, {}); }});
    shots.push_back({"results_page_compare", [] {
                         return resultWindow(app::PageCode::Speed, "BUTTON_result_compare",
                                             fastSpeedResult(), QStringLiteral("kbps"));
                     }});
    shots.push_back({"results_page_share",
                     [] { return resultWindow(app::PageCode::Speed, "BUTTON_result_share"); }});
}

}  // namespace shots
