// The full test's summary under its result page, filled from a fixed result
// (the browsing card graded, the streaming card with nothing measured; and a
// fast link in kbit/s with pages that did not load), and
// the history map's result card as the map paints it, on a map-like
// background.
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <string>

#include "app/controller/application_controller.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "engine/api/test_result/test_result.h"
#include "results/result_map_render.h"
#include "results/results_full.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

const std::string kSummaryResult =
    R"({"resultId":4,"score":12345,"config":{"type":7},"speed":{)"
    R"("download":{"peak":95270000,"averageExcludingSlowStart":90100000},)"
    R"("upload":{"peak":40100000,"averageExcludingSlowStart":38000000},)"
    R"("latency":{"minimum":12.3,"average":15.5,"jitter":3.2}},)"
    R"("browse":{"performanceRateAverage":87.25},"stream":{"performanceRateAverage":0}})";

// A fast link shown in kbit/s (eight digits), with two of five pages that
// did not load.
const std::string kFastResult =
    R"({"resultId":5,"score":9000,"config":{"type":7},"speed":{)"
    R"("download":{"peak":66364514000,"averageExcludingSlowStart":40281000000},)"
    R"("upload":{"peak":5000000000,"averageExcludingSlowStart":4248000000},)"
    R"("latency":{"minimum":0.4,"average":0.6,"jitter":0.1}},)"
    R"("browse":{"performanceRateAverage":52.4,"samples":[{"status":1001},{"status":1004},)"
    R"({"status":1001},{"status":1004},{"status":1001}]},)"
    R"("stream":{"performanceRateAverage":80}})";

std::unique_ptr<QWidget> summaryWindow(const std::string& json, const QString& unit) {
    auto window = mainWindow();
    app::windowObjects().rootMenu->selectByName("full");
    overlay().showPanel(OverlayMode::Closed, "summary shot");
    window->controller()->appSettings->translate();  // the unit names, as a language load does
    window->controller()->appSettings->setUnit(unit);
    window->showResults(app::PageCode::FullResults);
    zelto::TestResult result;
    result.fromJson(json);
    if (ResultsFull* summary = app::windowObjects().fullResults) {
        summary->setResult(result);
    }
    settle();
    return std::unique_ptr<QWidget>(std::move(window));
}

// The card painted into a transparent picture and laid on a grey-green
// ground, as the map shows it.
std::unique_ptr<QWidget> mapCard() {
    ResultMapRender card;
    card.setTexts("<b>Speed 95.27 Mbps</b>", "Wifi", "12/18/2026 08:00", "Test #42");
    QPixmap painted(card.size());
    painted.fill(Qt::transparent);
    card.render(&painted);

    QPixmap ground(card.width() + 20, card.height() + 20);
    ground.fill(QColor(200, 214, 190));
    QPainter(&ground).drawPixmap(10, 10, painted);
    auto view = std::make_unique<QLabel>();
    view->setPixmap(ground);
    view->setFixedSize(ground.size());
    return view;
}

}  // namespace

void addSummaryShots(ShotList& shots) {
    shots.push_back({"results_summary", [] { return summaryWindow(kSummaryResult, "Mbps"); }});
    shots.push_back(
        {"results_summary_kbps_failed_pages", [] { return summaryWindow(kFastResult, "kbps"); }});
    shots.push_back({"results_map_card", mapCard});
}

}  // namespace shots
