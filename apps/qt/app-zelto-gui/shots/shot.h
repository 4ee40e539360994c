// zelto_gui_shots renders the program's widgets offscreen to PNG files, from
// fixed data, so that anyone can look at what a user sees without running a
// test. Each group of widgets adds its shots in a file of its own.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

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
void addSpeedPageShots(ShotList& shots);  // speed_shots.cpp
void addResultsPageShots(ShotList& shots);  // results_page_shots.cpp

// The main window on an engine that never starts, with its data in a folder
// removed at exit (overlay_shots.cpp); its overlay; a wait that lets the
// overlay's slides (at most 150 ms) come to rest.
std::unique_ptr<app::MainWindow> mainWindow();
FrontOfAll& overlay();
void settle();

}  // namespace shots
