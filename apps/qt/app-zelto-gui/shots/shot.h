// zelto_gui_shots renders the program's widgets offscreen to PNG files, from
// fixed data, so that anyone can look at what a user sees without running a
// test. Each group of widgets adds its shots in a file of its own.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/api/test/test.h"
#include "engine/api/test_result/test_result.h"

class FrontOfAll;

namespace app {
class MainWindow;
}

namespace shots {

// One picture: `make` builds the widget in the state to show, at the size to
// render; the file is "<name>.png".
struct Shot {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make;
};

using ShotList = std::vector<Shot>;

// The groups (overlay_shots.cpp, bar_shots.cpp, widget_shots.cpp,
// consent_shots.cpp).
void addOverlayShots(ShotList& shots);
void addBarShots(ShotList& shots);
void addWidgetShots(ShotList& shots);
void addConsentShots(ShotList& shots);
void addBrowseShots(ShotList& shots);  // browse_shots.cpp
void addStreamPageShots(ShotList& shots);
void addSpeedPageShots(ShotList& shots);      // speed_shots.cpp
void addResultsPageShots(ShotList& shots);    // results_page_shots.cpp
void addHistoryShots(ShotList& shots);        // history_shots.cpp
void addSummaryShots(ShotList& shots);        // summary_shots.cpp
void addHardwareInfosShots(ShotList& shots);  // hardware_infos_shots.cpp
void addAccountShots(ShotList& shots);        // account_shots.cpp
// results_views_shots.cpp: the comparison and share views with recorded data.
void addResultsViewsShots(ShotList& shots);
void addAnalysisShots(ShotList& shots);     // analysis_shots.cpp
void addServersListShots(ShotList& shots);  // servers_shots.cpp
void addGlobeShots(ShotList& shots);        // globe_shots.cpp
void addLocationShots(ShotList& shots);     // location_shots.cpp
void addInfoPagesShots(ShotList& shots);    // info_pages_shots.cpp: contact and about

// The main window on an engine that never starts, with its data in a folder
// removed at exit (overlay_shots.cpp); its overlay; a wait that lets the
// overlay's slides (at most 150 ms) come to rest.
std::unique_ptr<app::MainWindow> mainWindow();
// The same on an engine whose last result and current test are these.
std::unique_ptr<app::MainWindow> mainWindow(std::optional<zelto::TestResult> lastResult,
                                            std::optional<zelto::Test> test);
FrontOfAll& overlay();
void settle();

}  // namespace shots
