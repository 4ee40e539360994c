// The result page in the main window after a test, on each of its tabs: the
// analysis of a speed test with its server and TCP frames open, the score of
// a full test, the comparison and the share tab. The window's engine has no
// last result, so the views in the content zone stay empty.
#include <QString>

#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "shell/front_of_all.h"
#include "shell/root_menus.h"
#include "shots/shot.h"

namespace shots {
namespace {

// The window at the end of a test of `pageCode`, its result page on `tab`.
std::unique_ptr<QWidget> resultWindow(int pageCode, const QString& tab) {
    auto window = mainWindow();
    app::windowObjects().rootMenu->selectByName(pageCode == 40 ? "full" : "speed");
    overlay().showPanel(0, "result page shot");
    window->newResultsPage();
    if (pageCode == 40) {
        window->showResults(40);  // the summary, and a new result page over it
    }
    PageResults& page = *app::windowObjects().resultsPage;
    page.setServerDisplay("cs", "Paris, Ile-de-France", "10 Gb/s Example Hosting", "fr", "",
                          "https://hosting.example", true);
    page.setTcpDownload(pageCode == 40, "0.01", "25.4", "3.1");
    page.setTcpUpload(pageCode == 40, "31.2", "-");
    if (pageCode != 40) {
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
    shots.push_back({"results_page_analyse", [] { return resultWindow(10, {}); }});
    shots.push_back({"results_page_score", [] { return resultWindow(40, {}); }});
    shots.push_back(
        {"results_page_compare", [] { return resultWindow(10, "BUTTON_result_compare"); }});
    shots.push_back({"results_page_share", [] { return resultWindow(10, "BUTTON_result_share"); }});
}

}  // namespace shots
