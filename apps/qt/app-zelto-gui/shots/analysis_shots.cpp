// The result page's analyse tab after each kind of test, filled from a
// recorded last result: the speed analysis with its read-out under the
// pointer, the browsing analysis of five pages (and of five pages of which
// three did not load) and the streaming analysis of three resolutions.
#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>
#include <string>

#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "results/anal_speed.h"
#include "results/anal_speed_form.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/charts/chart_interact_flow.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

template <typename Record>
Record recorded(const std::string& json) {
    Record record;
    (void)record.fromJson(json);
    return record;
}

// 100 ms samples of a phase that settles at `rate` bit/s, the first three in
// slow start.
std::string phaseJson(double rate, int count) {
    std::string samples;
    for (int i = 0; i < count; ++i) {
        const double bitrate = rate * (1 - std::exp(-0.4 * (i + 1))) + (i % 4) * rate * 0.015;
        samples += (i ? "," : "") + std::string(R"({"bitrate":)") + std::to_string(bitrate) +
                   R"(,"duration":100,"slowStartPeriod":)" + (i < 3 ? "true" : "false") + "}";
    }
    return R"({"duration":10300,"slowStartDuration":300,"samples":[)" + samples + "]}";
}

zelto::TestResult speedResult() {
    std::string latencies;
    const double values[] = {11.8, 12.4, 11.5, 13.9, 12.1, 11.7, 24.6, 12.0, 11.9, 12.6};
    for (double latency : values) {
        latencies += (latencies.empty() ? "" : ",") + std::string(R"({"latency":)") +
                     std::to_string(latency) + "}";
    }
    return recorded<zelto::TestResult>(
        R"({"config":{"type":4},"speed":{"download":)" + phaseJson(95.27e6, 103) + R"(,"upload":)" +
        phaseJson(41.2e6, 103) + R"(,"latency":{"samples":[)" + latencies + "]}}}");
}

// The window after a test of `pageCode`, its result page on the analyse tab.
std::unique_ptr<app::MainWindow> analysisWindow(app::PageCode pageCode, zelto::TestResult result,
                                                std::optional<zelto::Test> test = {}) {
    auto window = mainWindow(std::move(result), std::move(test));
    app::windowObjects().rootMenu->selectByName("speed");
    overlay().showPanel(OverlayMode::Closed, "analysis shot");
    window->newResultsPage();
    window->showResults(pageCode);
    settle();
    return window;
}

std::unique_ptr<QWidget> speedShot() {
    auto window =
        analysisWindow(app::PageCode::Speed, speedResult(),
                       recorded<zelto::Test>(
                           R"({"config":{"type":4,"speed":{"latency":{"samplesTimeout":3000}}}})"));
    PageResults& page = *app::windowObjects().resultsPage;
    page.setServerDisplay("cs", "Paris, Ile-de-France", "10 Gb/s Example Hosting", "fr", "",
                          "https://hosting.example", true);
    // The pointer over the middle of the charts.
    if (auto* view = page.form().ZONE_result_encapsuler->findChild<AnalSpeed*>()) {
        view->grab();  // the latency bars find the bar under the pointer from their last paint
        const QPointF at = QPointF(view->form().GRAPH_flow->geometry().center());
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    return window;
}

std::unique_ptr<QWidget> browseShot() {
    return analysisWindow(
        app::PageCode::Browse,
        recorded<zelto::TestResult>(
            R"({"config":{"type":5},"browse":{"performanceRateAverage":71.84,"samples":[)"
            R"({"url":"https://www.news.example/","performanceRate":88.2},)"
            R"({"url":"https://shop.example/catalogue/","performanceRate":74.6},)"
            R"({"url":"http://video.example/","performanceRate":91.0},)"
            R"({"url":"https://maps.example/paris","performanceRate":42.3},)"
            R"({"url":"https://social.example/","performanceRate":63.1},)"
            R"({"url":"https://mail.example/","performanceRate":70.0}]}})"));
}

// Three of five pages refused by an untrusted certificate.
std::unique_ptr<QWidget> browseFailedShot() {
    return analysisWindow(
        app::PageCode::Browse,
        recorded<zelto::TestResult>(
            R"({"config":{"type":5},"browse":{"performanceRateAverage":35.9,"samples":[)"
            R"({"url":"https://www.news.example/","status":1001,"performanceRate":88.2},)"
            R"({"url":"https://shop.example/catalogue/","status":1001,"performanceRate":91.3},)"
            R"({"url":"https://video.example/","status":1004,"performanceRate":0},)"
            R"({"url":"https://maps.example/paris","status":1004,"performanceRate":0},)"
            R"({"url":"https://social.example/","status":1004,"performanceRate":0}]}})"));
}

std::unique_ptr<QWidget> streamShot() {
    return analysisWindow(
        app::PageCode::Streaming,
        recorded<zelto::TestResult>(
            R"({"config":{"type":6},"stream":{"performanceRateAverage":68.4,"samples":[)"
            R"({"resolution":1080,"performanceRate":47.5},)"
            R"({"resolution":720,"performanceRate":78.9},)"
            R"({"resolution":480,"performanceRate":96.1}]}})"));
}

}  // namespace

void addAnalysisShots(ShotList& shots) {
    shots.push_back({"analysis_speed", [] { return speedShot(); }});
    shots.push_back({"analysis_browse", [] { return browseShot(); }});
    shots.push_back({"analysis_browse_failed_pages", [] { return browseFailedShot(); }});
    shots.push_back({"analysis_stream", [] { return streamShot(); }});
}

}  // namespace shots
