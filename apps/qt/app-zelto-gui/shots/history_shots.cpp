// The history page of each test type in the main window, its list read from
// a history of a few results: the full tests with every entry closed, each
// type with its newest entry opened on its details (a browse test with pages
// that did not load, a full test at tens of gigabits per second), and the map
// on the test tiles with the opened entry's card.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <string>

#include "account/map/map.h"
#include "app/stores/history_database.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "apps/support/test_tiles.h"
#include "history/cell_history.h"
#include "history/history_map.h"
#include "history/page_history.h"
#include "history/page_history_form.h"
#include "shell/front_of_all.h"
#include "shell/root_menu_top.h"
#include "shots/shot.h"

namespace shots {
namespace {

// One stored result of engine type `type`, its figures varied by `n`; a
// `fast` one at tens of gigabits per second.
std::string historyShotResult(int type, int n, bool fast = false) {
    const std::string fastSpeed =
        R"("speed":{"pool":{"name":"Paris - Example Hosting"},)"
        R"("download":{"peak":66364514000,"averageExcludingSlowStart":40281000000},)"
        R"("upload":{"peak":5000000000,"averageExcludingSlowStart":4248000000},)"
        R"("latency":{"average":0.62,"minimum":0.41,"jitter":0.08}})";
    const std::string slowSpeed =
        R"("speed":{"pool":{"name":"Paris - Example Hosting"},)"
        R"("download":{"peak":)" +
        std::to_string(180000000 - n * 40000000) + R"(,"averageExcludingSlowStart":)" +
        std::to_string(150000000 - n * 35000000) +
        "},"
        R"("upload":{"peak":)" +
        std::to_string(52000000 - n * 9000000) + R"(,"averageExcludingSlowStart":)" +
        std::to_string(41000000 - n * 8000000) +
        "},"
        R"("latency":{"average":)" +
        std::to_string(14.2 + n * 6) + R"(,"minimum":)" + std::to_string(11.8 + n * 5) +
        R"(,"jitter":)" + std::to_string(1.6 + n) + "}}";
    const std::string& speed = fast ? fastSpeed : slowSpeed;
    // Two of the five pages did not load.
    const std::string browse =
        R"("browse":{"performanceRateAverage":)" + std::to_string(82.4 - n * 17) +
        R"(,"samples":[{"url":"https://www.news.example/","status":1001,"loadingTime":1840,)"
        R"("performanceRate":81.6},)"
        R"({"url":"https://shop.example/","status":1004,"loadingTime":0,"performanceRate":0},)"
        R"({"url":"https://video.example/","status":1001,"loadingTime":1320,)"
        R"("performanceRate":86.8},)"
        R"({"url":"https://maps.example/","status":1001,"loadingTime":2210,)"
        R"("performanceRate":77.9},)"
        R"({"url":"https://social.example/","status":1005,"loadingTime":0,"performanceRate":0}]})";
    const std::string stream =
        R"("stream":{"performanceRateAverage":)" + std::to_string(77.8 - n * 15) +
        R"(,"samples":[{"resolution":480,"loadingTime":620,"bufferingTime":0,"performanceRate":91.2},)"
        R"({"resolution":720,"loadingTime":840,"bufferingTime":120,"performanceRate":78.4},)"
        R"({"resolution":1080,"loadingTime":1260,"bufferingTime":460,"performanceRate":63.9}]})";
    std::string parts;
    if (type == 4 || type == 7) {
        parts += "," + speed;
    }
    if (type == 5 || type == 7) {
        parts += "," + browse;
    }
    if (type == 6 || type == 7) {
        parts += "," + stream;
    }
    return R"({"resultId":)" + std::to_string(1000 + type * 10 + n) +
           R"(,"globalStatus":1001,"score":)" + std::to_string(n == 3 ? 0 : 4210 - n * 900) +
           R"(,"dateStart":)" + std::to_string(1718000000 - n * 86400 * 3) +
           R"(,"config":{"type":)" + std::to_string(type) + "}," + R"("networkStart":{"type":)" +
           std::to_string(n % 2 == 0 ? 2003 : 2001) +
           R"(,"ipV4":{"ispName":"Example Fibre","technology":"FTTH"}},)" +
           R"("locationStart":{"latitude":48.8566,"longitude":2.3522},)" +
           R"("locationGeocoding":{"fullAddress":"12 Rue de l'Exemple, 75004 Paris, France"})" +
           parts + "}";
}

// Runs the loop until `done` holds, at most ten seconds.
template <typename Condition>
void runHistoryUntil(Condition done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void waitForList(const PageHistory& page) {
    runHistoryUntil([&page] { return !page.filling; });
}

// The map's tiles for the camera are all in.
void waitForTiles(const PageHistory& page) {
    const QGVLayerOSM& tiles = *page.map().tileLayer();
    runHistoryUntil([&tiles] { return tiles.tileCount() > 0 && tiles.pendingCount() == 0; });
}

// The window on the history of engine type `type`, its newest entry open
// when `open`.
std::unique_ptr<QWidget> historyWindow(int type, bool open, bool fast = false) {
    auto window = mainWindow();
    // The shots share one data folder.
    window->historyDatabase()->clear();
    for (int n = 0; n < 4; ++n) {
        zelto::TestResult result;
        result.fromJson(historyShotResult(type, n, fast && n == 0));
        window->historyDatabase()->insertResult(result);
    }
    overlay().showPanel(OverlayMode::Closed,
                        "history shot");  // the start-up overlay never closes here
    window->showPage(app::PageCode::History);
    RootMenuTop& topBar = *app::windowObjects().topBar;
    switch (type) {
        case 4:
            topBar.clicSpeed(true);
            break;
        case 5:
            topBar.clicBrowse(true);
            break;
        case 6:
            topBar.clicStream(true);
            break;
        default:
            break;
    }
    PageHistory& page = *app::windowObjects().historyPage;
    waitForList(page);
    if (open) {
        if (CellHistory* cell = page.cellOf(page.form().LIST_list_history->item(0))) {
            cell->openIt(false);
        }
    }
    settle();
    return std::unique_ptr<QWidget>(std::move(window));
}

// Speed tests around the world on the test tiles, the newest one (in Paris)
// open with its card over its marker.
std::unique_ptr<QWidget> historyMapWindow() {
    static QTemporaryDir tileFolder;
    static const bool written = zelto_gui_test::writeTestTiles(tileFolder.path());
    if (!written) {
        return {};
    }
    qputenv("ZELTO_MAP_TILE_URL", QUrl::fromLocalFile(tileFolder.path()).toString().toUtf8());
    auto window = mainWindow();
    window->historyDatabase()->clear();
    const std::string paris = R"("latitude":48.8566,"longitude":2.3522)";
    const char* places[] = {R"("latitude":48.8566,"longitude":2.3522)",
                            R"("latitude":40.7128,"longitude":-74.006)",
                            R"("latitude":35.6762,"longitude":139.6503)",
                            R"("latitude":-23.5505,"longitude":-46.6333)"};
    for (int n = 0; n < 4; ++n) {
        std::string json = historyShotResult(4, n);
        json.replace(json.find(paris), paris.size(), places[n]);
        zelto::TestResult result;
        result.fromJson(json);
        window->historyDatabase()->insertResult(result);
    }
    overlay().showPanel(OverlayMode::Closed, "history shot");
    window->showPage(app::PageCode::History);
    app::windowObjects().topBar->clicSpeed(true);
    PageHistory& page = *app::windowObjects().historyPage;
    waitForList(page);
    // The view is fitted 200 ms after the list.
    runHistoryUntil([&page] { return page.map().requestedView().latTop() != 0; });
    if (CellHistory* cell = page.cellOf(page.form().LIST_list_history->item(0))) {
        cell->openIt(false);
    }
    waitForTiles(page);
    settle();
    return std::unique_ptr<QWidget>(std::move(window));
}

}  // namespace

void addHistoryShots(ShotList& shots) {
    shots.push_back({"history_map", [] { return historyMapWindow(); }});
    shots.push_back({"history_full", [] { return historyWindow(7, false); }});
    shots.push_back({"history_full_open", [] { return historyWindow(7, true); }});
    shots.push_back({"history_full_open_fast", [] { return historyWindow(7, true, true); }});
    shots.push_back({"history_speed_open", [] { return historyWindow(4, true); }});
    shots.push_back({"history_browse_open", [] { return historyWindow(5, true); }});
    shots.push_back({"history_stream_open", [] { return historyWindow(6, true); }});
}

}  // namespace shots
