// The location choice page over the main window, in manual mode on a point
// in Paris, its map drawn from the test tiles written to a temporary folder;
// the location source tooltip over the bottom bar.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "account/location/coos_tooltip.h"
#include "account/location/page_coos_choice.h"
#include "account/map/map.h"
#include "app/controller/application_controller.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "apps/support/test_tiles.h"
#include "shots/shot.h"

namespace shots {
namespace {

// Runs the loop until `done` holds, at most `limit` milliseconds.
template <typename Condition>
void runUntil(Condition done, int limit) {
    // The condition is tested before the deadline, so one that already holds returns without
    // running the loop. Running out of time is not reported: the caller carries on with whatever
    // state has been reached.
    QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired()) {
        // Each pass handles events for about 20 ms and then tests again, so the wait can overrun
        // the limit by roughly one pass. Without a running loop, timers and queued events would
        // not be delivered and the condition could not change.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace

void addLocationShots(ShotList& shots) {
    shots.push_back({"location_choice", [] {
                         // Static, so the folder outlives the shot: it is removed only at program
                         // exit, and the variable set below keeps naming it until then.
                         static QTemporaryDir tiles;
                         static const bool written = zelto_gui_test::writeTestTiles(tiles.path());
                         if (!written) {
                             // The type is spelled out because a lambda's returns must all deduce
                             // the same one, here and at the end.
                             return std::unique_ptr<QWidget>();
                         }
                         qputenv("ZELTO_MAP_TILE_URL",
                                 QUrl::fromLocalFile(tiles.path()).toString().toUtf8());
                         auto window = mainWindow();
                         app::ApplicationController& controller = *window->controller();
                         // The manual mode and its point are stored before the page is opened
                         // below.
                         controller.settingsStore->setValue("autoGeo", "false");
                         controller.settingsStore->setValue("lat", "48.8566");
                         controller.settingsStore->setValue("lng", "2.3522");
                         controller.webServices->setManualAddress(
                             "Place de l'Hotel de Ville, 75004 Paris, France");
                         window->openCoosChoice(true);
                         PageCoosChoice* page = app::windowObjects().coosChoicePage;
                         // The markers, the fitted view and its tiles.
                         runUntil(
                             [page] {
                                 // No pending tiles is also true before the first request, hence
                                 // the test for a count above zero.
                                 return page->markerLayer()->countItems() == 2 &&
                                        page->form().MAP_google->getCamera().scale() < 2.5 &&
                                        page->tileLayer()->tileCount() > 0 &&
                                        page->tileLayer()->pendingCount() == 0;
                             },
                             5000);
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
    shots.push_back({"location_tooltip", [] {
                         auto window = mainWindow();
                         // The source is set before the tooltip is shown.
                         app::windowObjects().coosTooltip->setSource("GeoIp");
                         window->swapCoosTooltip(true, false);
                         settle();
                         return std::unique_ptr<QWidget>(std::move(window));
                     }});
}

}  // namespace shots
