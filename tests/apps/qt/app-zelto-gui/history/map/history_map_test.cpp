// The map of the history page on the test tiles: markers for the located
// entries and the fitted view after a load, the tile cache in the data
// folder, the camera and result card of an opened entry, and a marker's
// click opening its entry.
#include "history/history_map.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPushButton>
#include <QTemporaryDir>

#include "account/location/placemark.h"
#include "account/map/map.h"
#include "app/data_folders/app_paths.h"
#include "apps/qt/app-zelto-gui/account/map/map_fixture.h"
#include "apps/qt/app-zelto-gui/history/history_fixture.h"
#include "apps/support/tile_peer.h"

namespace {

using nlohmann::json;
using zelto_gui_test::HistoryFixture;
using zelto_gui_test::historyResult;

json placedAt(double latitude, double longitude) {
    return {{"locationStart", {{"latitude", latitude}, {"longitude", longitude}}}};
}

class HistoryMapPage : public HistoryFixture {
protected:
    static const HistoryMap& map() { return page().map(); }
    static QGVMap* mapWidget() { return form().MAP_google; }

    // The page on the speed tests, listed and with its view fitted.
    void showSpeedTests() const {
        openHistory();
        ASSERT_TRUE(waitFilled());
        ASSERT_TRUE(showFilled(10));
        ASSERT_TRUE(waitFitted());
    }
    static bool waitFitted() {
        return QTest::qWaitFor([] { return map().requestedView().latTop() != 0; }, kWaitMs);
    }
    static QGV::GeoPos cameraCentre() {
        return QGV::projToGeo(mapWidget()->getCamera().projCenter());
    }

    zelto_gui_test::TilePeer tiles;
    zelto_test::ScopedEnv tileHost{"ZELTO_MAP_TILE_URL", tiles.baseUrl()};
    zelto_test::ScopedEnv attribution{"ZELTO_MAP_ATTRIBUTION", std::string("Tiles: test grid")};
};

// Starting the program from another folder must not touch a folder of the
// same name there.
TEST_F(HistoryMapPage, TheTileCacheIsEmptiedInTheDataFolderOnly) {
    QTemporaryDir elsewhere;
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString data = app::AppPaths::instance().dataDir() + "cacheDirMap";
    for (const QString& folder : {QStringLiteral("cacheDirMap"), data}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile kept(folder + "/kept");
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    }

    openHistory();
    EXPECT_TRUE(QFile::exists(elsewhere.path() + "/cacheDirMap/kept"));
    EXPECT_FALSE(QFile::exists(data + "/kept"));
    EXPECT_EQ(QGV::getNetworkManager(), map().networkManager());
    const auto* cache = qobject_cast<QNetworkDiskCache*>(map().networkManager()->cache());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(QDir(cache->cacheDirectory()), QDir(data));
    EXPECT_EQ(form().TXT_copyright->text(), "Tiles: test grid");
    EXPECT_FALSE(form().TXT_copyright->isHidden());
    ASSERT_TRUE(QDir::setCurrent(working));
}

TEST_F(HistoryMapPage, ALoadMarksTheLocatedEntriesAndFitsTheViewToThem) {
    store(historyResult(1, 4, 300, placedAt(10, 20)));
    store(historyResult(2, 4, 200));  // no place, no marker
    store(historyResult(3, 4, 100, placedAt(20, 40)));
    showSpeedTests();

    QGVLayer* markers = map().markersLayer();
    ASSERT_EQ(markers->countItems(), 2);
    const auto* first = dynamic_cast<Placemark*>(markers->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPos(), QGV::GeoPos(10, 20));
    EXPECT_EQ(page().markedEntries(), (std::vector<CellHistory*>{cellAt(0), cellAt(2)}));

    const QGV::GeoRect view = map().requestedView();
    EXPECT_NEAR(view.latBottom(), 9, 1e-9);
    EXPECT_NEAR(view.latTop(), 21, 1e-9);
    EXPECT_NEAR(view.lonLeft(), 19, 1e-9);
    EXPECT_NEAR(view.lonRight(), 41, 1e-9);
    EXPECT_NEAR(cameraCentre().longitude(), 30, 1e-6);
    // The tiles of that view come from the tile setting's host.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return map().tileLayer()->tileCount() > 0 && tiles.http().request_count() > 0; },
        kWaitMs));

    // Another tab: its entries have no place, so no marker and the whole world.
    store(historyResult(9, 5, 100));
    ASSERT_TRUE(showFilled(20));
    EXPECT_EQ(markers->countItems(), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return map().requestedView().latTop() == 40.8664; }, kWaitMs));
    EXPECT_DOUBLE_EQ(map().requestedView().lonLeft(), -90.9617);
}

TEST_F(HistoryMapPage, AnOpenedEntryGetsTheCameraAndItsResultCard) {
    store(
        historyResult(7, 4, 300,
                      json{{"locationStart", {{"latitude", 48.85}, {"longitude", 2.35}}},
                           {"networkStart", {{"type", 2003}}},
                           {"speed", {{"download", {{"averageExcludingSlowStart", 93456700}}}}}}));
    store(historyResult(8, 4, 200));  // no place
    store(historyResult(6, 4, 100, placedAt(-33.87, 151.21)));
    showSpeedTests();
    const double fittedScale = mapWidget()->getCamera().scale();

    CellHistory* paris = cellAt(0);
    paris->form().BUTTON_history_open->click();
    const QGV::GeoPos centre = map().requestedView().center();
    EXPECT_NEAR(centre.latitude(), 48.85, 1e-9);
    EXPECT_NEAR(centre.longitude(), 2.35, 1e-9);
    EXPECT_NEAR(cameraCentre().longitude(), 2.35, 1e-6);
    // About the zoom the user had: the card follows the result, not a zoom level.
    EXPECT_NEAR(mapWidget()->getCamera().scale() / fittedScale, 1, 0.5);

    ASSERT_EQ(map().tooltipLayer()->countItems(), 1);
    const QGVImage* card = map().card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPos(), QGV::GeoPos(48.85, 2.35));
    EXPECT_EQ(card->getSize(), QSize(151, 90));
    EXPECT_EQ(card->getAnchor(), QPoint(30, 120));
    EXPECT_TRUE(card->isFlag(QGV::IgnoreScale));
    EXPECT_EQ(card->getImage().size(), QSize(151, 90));
    EXPECT_EQ(qAlpha(card->getImage().pixel(0, 89)), 0);  // beside the pointer
    EXPECT_EQ(map().cardTexts().first(), "<b>Download: 93.46 Mbps</b>");
    EXPECT_EQ(map().cardTexts().at(1), "Ethernet");
    EXPECT_EQ(map().cardTexts().last(), "Test #7");
    EXPECT_EQ(page().tooltipEntry(), paris);

    // An entry without a place: the camera stays, the card goes.
    const QGVCameraState onParis = mapWidget()->getCamera();
    cellAt(1)->form().BUTTON_history_open->click();
    EXPECT_EQ(mapWidget()->getCamera(), onParis);
    EXPECT_EQ(map().tooltipLayer()->countItems(), 0);
    EXPECT_EQ(page().tooltipEntry(), nullptr);

    // Closing it makes Paris current again, with its card.
    cellAt(1)->form().BUTTON_history_open->click();
    EXPECT_EQ(page().tooltipEntry(), paris);
    EXPECT_EQ(map().tooltipLayer()->countItems(), 1);

    // The recentre button fits every entry again.
    form().BUTTON_swap_back->click();
    // Paris and Sydney are further apart than the widest view is high.
    EXPECT_NEAR(map().requestedView().latTop(), (48.85 - 33.87) / 2 + 40.8664, 1e-9);

    // A new load starts without a card.
    ASSERT_TRUE(showFilled(40));
    EXPECT_EQ(map().tooltipLayer()->countItems(), 0);
}

TEST_F(HistoryMapPage, AMarkerClickOpensItsEntryAndScrollsTheListToIt) {
    for (int i = 0; i < 14; ++i) {
        store(historyResult(100 + i, 4, 1000 - i));
    }
    store(historyResult(1, 4, 10, placedAt(45, 5)));  // the oldest: listed last
    showSpeedTests();
    CellHistory* located = cellAt(14);
    QListWidget& entries = list();
    ASSERT_FALSE(entries.viewport()->rect().intersects(entries.visualItemRect(located->item())));

    const QPoint tip = mapWidget()->mapFromProj(QGV::geoToProj(QGV::GeoPos(45, 5))).toPoint();
    zelto_gui_test::sendMapMouse(mapWidget(), QEvent::MouseButtonPress, tip - QPoint(0, 15),
                                 Qt::LeftButton, Qt::LeftButton);

    EXPECT_TRUE(located->isCurrent());
    EXPECT_EQ(located->item()->sizeHint().height(), CellHistory::openedHeight);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return entries.viewport()->rect().contains(entries.visualItemRect(located->item()));
        },
        kWaitMs));
    EXPECT_EQ(page().tooltipEntry(), located);
}

}  // namespace
