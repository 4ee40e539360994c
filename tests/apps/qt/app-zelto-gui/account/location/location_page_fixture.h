// The location page opened from a main window on a scripted engine, its
// tiles from the test tiles on loopback and the automatic marker's picture
// from a closed port.
#pragma once

#include <QTest>
#include <string>

#include "account/location/page_coos_choice.h"
#include "account/map/map.h"
#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/account/map/map_fixture.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/tile_peer.h"

namespace zelto_gui_test {

class LocationPageFixture : public WindowFixture {
protected:
    // Opens the page on the stored mode and point.
    PageCoosChoice& openPage(const QString& autoGeo, const QString& lat = {},
                             const QString& lng = {}) {
        store("autoGeo", autoGeo);
        store("lat", lat);
        store("lng", lng);
        window->openCoosChoice(true);
        return *objects().coosChoicePage;
    }

    // An automatic point found at (45, 5) while the engine holds (44, 4).
    void knowAutomaticPoint() {
        engine->locationRecord =
            RecordedEngine::fromJson<zelto::Location>(R"({"latitude":44.0,"longitude":4.0})");
        controller().webServices->requestReverseGeocode(45.0, 5.0, false);
    }

    void store(const char* key, const QString& value) const {
        controller().settingsStore->setValue(QString::fromUtf8(key), value);
    }
    QString stored(const char* key) const {
        return controller().settingsStore->value(QString::fromUtf8(key));
    }

    // The markers are laid 200 ms after the opening and the view fitted to
    // both points at 250 ms: with two points apart, never the closest view.
    static bool waitForSettledPage(const PageCoosChoice& page) {
        return QTest::qWaitFor([&] {
            return page.markerLayer()->countItems() == 2 &&
                   page.form().MAP_google->getCamera().scale() < 2.5;
        });
    }

    static void press(QGVMap* map, QPoint pos) {
        sendMapMouse(map, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        sendMapMouse(map, QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    }

    bool engineCommand(const std::string& command) const {
        return std::find(engine->commands.begin(), engine->commands.end(), command) !=
               engine->commands.end();
    }

    TilePeer tiles;
    zelto_test::ScopedEnv tileHost{"ZELTO_MAP_TILE_URL", tiles.baseUrl()};
    zelto_test::ScopedEnv site{"ZELTO_SITE_URL", std::string("http://127.0.0.1:1")};
};

}  // namespace zelto_gui_test
