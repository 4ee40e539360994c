// The location choice page: where it opens, the double press and the drag
// that move the user's point, what Validate and closing store and hand to
// the engine, and the address that pushes the button down.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPushButton>

#include "account/location/placemark.h"
#include "app/data_folders/app_paths.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/account/location/location_page_fixture.h"
#include "apps/support/rendered_text.h"
#include "shell/style/style_sheets.h"

namespace {

using zelto_gui_test::LocationPageFixture;
using zelto_gui_test::RecordedEngine;
using zelto_gui_test::sendMapMouse;

// Exercises the page as a user would: settings and engine record are prepared first, the window
// opens the page, and mouse events or button clicks act on it. Results are read from the page's
// point and its marker layer, where the automatic marker is item 0 and the user's is item 1, or
// from the settings and the engine's recorded commands. Tests that press on the map wait for the
// settled page first, because the markers and the fitted view arrive from timers after the
// opening. Once the page is closed the window holds none, so only settings and commands are
// checked from there on.
class LocationPage : public LocationPageFixture {};

TEST_F(LocationPage, OpensOnTheEngineLocationTheAutomaticPointOrTheStoredOne) {
    struct Case {
        const char* name;
        QString autoGeo;
        QString lat;
        QString lng;
        bool engineLocation;
        QGV::GeoPos opening;
        bool automatic;
    };
    const Case cases[] = {
        {"automatic, engine location", "true", {}, {}, true, {45.0, 5.0}, true},
        // Nothing known yet: the unknown automatic point reads as (0, 0).
        {"automatic, nothing known", "true", {}, {}, false, {0.0, 0.0}, true},
        {"manual", "false", "48.856613", "2.352222", true, {48.856613, 2.352222}, false},
        {"manual, nothing stored", "false", {}, {}, true, {0.0, 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page opens, as the opening point depends on it. The manual cases have an
        // engine location too, which shows that the stored point wins in that mode.
        engine->locationRecord = c.engineLocation
                                     ? std::optional(RecordedEngine::fromJson<zelto::Location>(
                                           R"({"latitude":45.0,"longitude":5.0})"))
                                     : std::nullopt;
        PageCoosChoice& page = openPage(c.autoGeo, c.lat, c.lng);
        EXPECT_EQ(page.initialPoint(), c.opening);
        EXPECT_EQ(page.chosenPoint(), c.opening);
        EXPECT_EQ(page.isAutomatic(), c.automatic);
        EXPECT_EQ(page.form().BUTTON_auto->styleSheet(),
                  c.automatic ? shell::styleButtonLime : shell::styleButtonInactive);
        // The first view is the closest one, on the opening point.
        const QGVMap* map = page.form().MAP_google;
        // Checked straight after the opening, before the view is fitted to both points at 250 ms.
        EXPECT_DOUBLE_EQ(map->getCamera().scale(), 2.5);
        EXPECT_NEAR(QGV::projToGeo(map->getCamera().projCenter()).latitude(), c.opening.latitude(),
                    1e-6);
        // Only a manual opening without a stored point warns; in automatic mode an unknown point
        // is not reported this way.
        if (!c.automatic && c.lat.isEmpty()) {
            EXPECT_EQ(page.form().TXT_address->text(), window->translateKey("WarningNoLocation"));
        }
        // Closed so that the next case gets a page built from its own settings.
        window->openCoosChoice(false);
    }
}

TEST_F(LocationPage, EachOpeningStartsAnEmptyTileCacheThatTheMapsShare) {
    const QString folder = app::AppPaths::instance().dataDir() + "cacheDirMap";
    // A leftover from an earlier run: a file in a subfolder, so that emptying the cache has to go
    // deeper than its top level.
    ASSERT_TRUE(QDir().mkpath(folder + "/stale"));
    QFile stale(folder + "/stale/tile");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    PageCoosChoice& page = openPage("true");
    EXPECT_FALSE(QFile::exists(folder + "/stale/tile"));
    EXPECT_EQ(QGV::getNetworkManager(), page.networkManager());
    // The cast gives null for any other kind of cache, hence the assertion before it is used.
    auto* cache = qobject_cast<QNetworkDiskCache*>(page.networkManager()->cache());
    ASSERT_NE(cache, nullptr);
    // Compared as directories, so a trailing slash in one of the paths makes no difference.
    EXPECT_EQ(QDir(cache->cacheDirectory()), QDir(folder));

    window->openCoosChoice(false);
    // The maps reach the manager through a global pointer, which must not outlive the page that
    // set it.
    EXPECT_EQ(QGV::getNetworkManager(), nullptr);
}

TEST_F(LocationPage, ADoublePressInAutomaticModeMovesTheUserPointThereInManualMode) {
    // Needed for the wait below. With nothing known, both points would read as (0, 0), the view
    // would stay at its closest scale and the page would never count as settled.
    knowAutomaticPoint();
    PageCoosChoice& page = openPage("true");
    ASSERT_TRUE(waitForSettledPage(page));
    QGVMap* map = page.form().MAP_google;
    const QPoint where(100, 120);
    // Worked out before the presses: the double press recentres the view, after which the same
    // pixel stands for another place.
    const QGV::GeoPos expected = map->projToGeo(map->mapToProj(where));

    press(map, where);
    EXPECT_TRUE(page.isAutomatic());  // one press is no double press
    // The second press at the same spot completes the double press; no release-and-click handling
    // of the map itself is involved.
    press(map, where);

    EXPECT_FALSE(page.isAutomatic());
    EXPECT_NEAR(page.chosenPoint().latitude(), expected.latitude(), 1e-9);
    EXPECT_NEAR(page.chosenPoint().longitude(), expected.longitude(), 1e-9);
    // The user's marker is rebuilt at the point, on top of the automatic one.
    QGVLayer* markers = page.markerLayer();
    ASSERT_EQ(markers->countItems(), 2);
    EXPECT_EQ(dynamic_cast<Placemark*>(markers->getItem(0)), nullptr);
    auto* user = dynamic_cast<Placemark*>(markers->getItem(1));
    ASSERT_NE(user, nullptr);
    EXPECT_NEAR(user->getPos().latitude(), expected.latitude(), 1e-9);
    // The lifted copy belongs to dragging and stays hidden here.
    EXPECT_TRUE(page.form().PICT_markerBis->isHidden());
    EXPECT_EQ(page.form().BUTTON_manual->styleSheet(), shell::styleButtonLime);
    EXPECT_EQ(page.form().TXT_mode->text(), window->translateKey("ManualDescription"));
    // The view is on the new point.
    EXPECT_NEAR(QGV::projToGeo(map->getCamera().projCenter()).longitude(), expected.longitude(),
                1e-6);
}

TEST_F(LocationPage, DraggingTheMarkerLiftsItAndDropsItWhereTheMouseStops) {
    PageCoosChoice& page = openPage("false", "10", "10");
    ASSERT_TRUE(waitForSettledPage(page));
    QGVMap* map = page.form().MAP_google;
    auto* marker = dynamic_cast<Placemark*>(page.markerLayer()->getItem(1));
    ASSERT_NE(marker, nullptr);
    const QPoint tip = map->mapFromProj(QGV::geoToProj(page.chosenPoint())).toPoint();
    // The marker's tip marks its point and the picture stands above it, so ten pixels up is inside
    // the picture.
    const QPoint onMarker = tip - QPoint(0, 10);

    // The move comes before the press so that the marker is already highlighted when the button
    // goes down.
    sendMapMouse(map, QEvent::MouseMove, onMarker);  // the marker grows under the mouse
    ASSERT_TRUE(marker->isFlag(QGV::Highlighted));
    sendMapMouse(map, QEvent::MouseButtonPress, onMarker, Qt::LeftButton, Qt::LeftButton);
    // While it is held, the marker on the map fades and a separate label follows the mouse in its
    // place.
    EXPECT_DOUBLE_EQ(marker->getOpacity(), 0.1);
    // Panning is off during the drag, otherwise the map would move along with the marker.
    EXPECT_FALSE(map->isMouseAction(QGV::MouseActionMove));

    const QPoint away = tip + QPoint(40, 0);
    sendMapMouse(map, QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
    QLabel* lifted = page.form().PICT_markerBis;
    EXPECT_FALSE(lifted->isHidden());
    // The middle of the label's lower edge is at the mouse. QRect's bottom is y + height - 1,
    // hence the extra 1: a label 26 x 35 at (0, 0) has its bottom left at (0, 34), which gives
    // (13, 35).
    EXPECT_EQ(lifted->geometry().bottomLeft() + QPoint(lifted->width() / 2, 1), away);

    // Let go, the marker is dropped there at once: no faded copy stays at its
    // old place, whether the mouse moves on over the map or leaves it.
    const QPoint last = away + QPoint(1, 0);
    // One pixel beyond the last move, so the drop must use the position of the release. It is
    // converted beforehand, while the view is still the one the mouse acts on.
    const QGV::GeoPos expected = map->projToGeo(map->mapToProj(last));
    sendMapMouse(map, QEvent::MouseButtonRelease, last, Qt::LeftButton);
    EXPECT_TRUE(map->isMouseAction(QGV::MouseActionMove));
    EXPECT_TRUE(lifted->isHidden());
    ASSERT_EQ(page.markerLayer()->countItems(), 2);
    // Taken from the layer again, since the pointer from before the drag may no longer be the
    // marker on the map.
    auto* dropped = dynamic_cast<Placemark*>(page.markerLayer()->getItem(1));
    ASSERT_NE(dropped, nullptr);
    EXPECT_NEAR(dropped->getPos().longitude(), expected.longitude(), 1e-9);
    EXPECT_DOUBLE_EQ(dropped->getOpacity(), 1.0);
    EXPECT_FALSE(page.isAutomatic());
    // A move without a button would carry the marker along if the drag were still on.
    sendMapMouse(map, QEvent::MouseMove, last + QPoint(30, 5));
    EXPECT_TRUE(lifted->isHidden());
    EXPECT_NEAR(dynamic_cast<Placemark*>(page.markerLayer()->getItem(1))->getPos().longitude(),
                expected.longitude(), 1e-9)
        << "a later move leaves it where it was dropped";
}

TEST_F(LocationPage, ValidateStoresTheChoiceAndHandsItToTheEngine) {
    struct Case {
        const char* name;
        QString autoGeo;
        bool automaticKnown;
        QString lat;
        QString lng;
        const char* engineCall;  // none: the engine's location is left alone
    };
    // The engine gets six decimals while the settings keep six significant digits, so 48.856613 is
    // stored as 48.8566. Validating in automatic mode empties the stored coordinates.
    const Case cases[] = {
        {"manual", "false", false, "48.8566", "2.35222", "setLocation(48.856613|2.352222)"},
        // An automatic point never found is no location.
        {"automatic, unknown", "true", false, "", "", nullptr},
        {"automatic", "true", true, "", "", "setLocation(45.500000|4.800000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine keeps its commands from case to case, so an earlier setLocation would
        // otherwise count for this one.
        engine->commands.clear();
        // Only the last case makes a point known, so the unknown case before it runs without one.
        if (c.automaticKnown) {
            controller().webServices->requestReverseGeocode(45.5, 4.8, false);
        }
        PageCoosChoice& page = openPage(c.autoGeo, "48.856613", "2.352222");
        page.form().BUTTON_valid->click();

        EXPECT_FALSE(objects().coosChoiceOpen);
        EXPECT_EQ(objects().coosChoicePage, nullptr);
        EXPECT_EQ(stored("lat"), c.lat);
        EXPECT_EQ(stored("lng"), c.lng);
        EXPECT_EQ(stored("autoGeo"), c.autoGeo);
        // Looks for the call with any arguments, because an unknown point must not reach the
        // engine as (0, 0) either.
        const bool located = std::any_of(
            engine->commands.begin(), engine->commands.end(),
            [](const std::string& command) { return command.starts_with("setLocation("); });
        if (c.engineCall != nullptr) {
            EXPECT_TRUE(engineCommand(c.engineCall));
        } else {
            EXPECT_FALSE(located);
        }
    }
}

TEST_F(LocationPage, ClosingWithoutValidationRestoresOnlyAManualOpening) {
    // Opened in manual mode, the point moved: the initial point comes back.
    PageCoosChoice& manual = openPage("false", "10", "20");
    ASSERT_TRUE(waitForSettledPage(manual));
    press(manual.form().MAP_google, {60, 60});
    press(manual.form().MAP_google, {60, 60});
    // Makes sure the point really moved; otherwise the restored location below would prove
    // nothing.
    ASSERT_NE(manual.chosenPoint(), QGV::GeoPos(10.0, 20.0));
    // From here on only what the closing itself sends is recorded.
    engine->commands.clear();
    manual.form().BUTTON_background->click();
    EXPECT_FALSE(objects().coosChoiceOpen);
    EXPECT_TRUE(engineCommand("setLocation(10.000000|20.000000)"));
    EXPECT_EQ(stored("autoGeo"), "false");
    // The moved point was never stored, so the settings still hold the opening one.
    EXPECT_EQ(stored("lat"), "10");

    // Opened in automatic mode: nothing changes.
    knowAutomaticPoint();
    PageCoosChoice& automatic = openPage("true");
    ASSERT_TRUE(waitForSettledPage(automatic));
    press(automatic.form().MAP_google, {60, 60});
    press(automatic.form().MAP_google, {60, 60});
    // The double press switched the page to manual, yet the stored mode checked below must still
    // be automatic.
    ASSERT_FALSE(automatic.isAutomatic());
    engine->commands.clear();
    automatic.form().BUTTON_background->click();
    EXPECT_FALSE(objects().coosChoiceOpen);
    EXPECT_TRUE(engine->commands.empty());
    EXPECT_EQ(stored("autoGeo"), "true");
}

TEST_F(LocationPage, ALongAddressPushesValidateAndTheModeTextDown) {
    PageCoosChoice& page = openPage("false", "10", "20");
    const Ui_PageCoosChoice& form = page.form();
    page.setAddress("1 Rue de Rivoli");
    // The base for the comparison is read from the page, since it depends on the font.
    const int oneLine = form.BUTTON_valid->y();
    EXPECT_EQ(form.TXT_mode->y(), oneLine + 50);
    page.setAddress(QString("Avenue des Champs-Elysees ").repeated(8));
    // The 208 characters wrap over several lines, and the button has to go down by more than three
    // line heights.
    EXPECT_GT(form.BUTTON_valid->y(), oneLine + 3 * form.TXT_address->fontMetrics().height());
    EXPECT_EQ(form.TXT_mode->y(), form.BUTTON_valid->y() + 50);
    EXPECT_EQ(form.TXT_address->text(), QString("Avenue des Champs-Elysees ").repeated(8));
}

TEST_F(LocationPage, TheGeocodedAddressShowsAsTheWebServiceWroteIt) {
    const PageCoosChoice& page = openPage("true");
    // Tags and entities that a label showing rich text would interpret: the first would appear as
    // a plain x.
    for (const char* address :
         {"<b>x</b>", "<img src=x onerror=alert(1)>", "&amp;", "Rue &#xe008;"}) {
        SCOPED_TRACE(address);
        const QJsonObject reply{{"FullAddress", address}};
        // Hands the reply in directly, as if the service had answered. The JSON writer does the
        // escaping, so the address arrives unchanged.
        controller().webServices->returnWebservice(
            "reversegeocode", "{}", QString::fromUtf8(QJsonDocument(reply).toJson()), 0);
        const QLabel& shown = *page.form().TXT_address;
        EXPECT_EQ(shown.text(), address);
        // text() returns the string as set even when the label renders it as markup, so the text
        // actually drawn is compared as well.
        EXPECT_EQ(zelto_gui_test::renderedText(shown), address);
    }
}

}  // namespace
