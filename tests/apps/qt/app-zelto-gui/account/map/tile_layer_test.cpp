// Tile layers against the test tiles on loopback: which tiles a camera asks
// for, what each request carries, tiles arriving, and tiles that fail.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <memory>

#include "account/map/map.h"
#include "apps/support/test_tiles.h"
#include "apps/support/tile_peer.h"

namespace {

using zelto_gui_test::TilePeer;

// Keeps each request as sent and the reply made for it.
class RecordingManager : public QNetworkAccessManager {
public:
    // Filled in step with `replies`: entry i of one belongs to entry i of the other. These are the
    // requests before Qt adds its own headers.
    QList<QNetworkRequest> requests;
    // Guarded pointers, because a reply can be deleted while the manager lives; test for null
    // before use.
    QList<QPointer<QNetworkReply>> replies;

protected:
    // Recording happens around the real call, so the requests still go out over loopback and the
    // tiles can arrive.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        requests.append(request);
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, data);
        replies.append(reply);
        return reply;
    }
};

class TileLayerTest : public testing::Test {
protected:
    // The manager is installed before the layer exists, so no request can go round the recorder. A
    // view of 256 by 256 is the size of one tile at its own scale, which keeps the number of
    // requests predictable.
    TileLayerTest() {
        QGV::setNetworkManager(&manager);
        map.resize(256, 256);
        layer = map.addItem(std::make_unique<QGVLayerOSM>(QString::fromStdString(peer.baseUrl()) +
                                                          zelto_gui_test::kTestTilePath +
                                                          QStringLiteral("${z}/${y}/${x}")));
    }
    ~TileLayerTest() override { QGV::setNetworkManager(nullptr); }

    // The scale at which tiles of `zoom` show at their own size.
    static double scaleOf(int zoom) { return 256.0 * (1 << zoom) / QGV::kWorldSize; }

    // Members are destroyed in reverse order: the map with its layer goes first, then the manager,
    // and the peer that answers them last. Keep this order when adding members.
    TilePeer peer;
    RecordingManager manager;
    QGVMap map;
    // Not owned: the map took the layer over in addItem().
    QGVLayerOSM* layer = nullptr;
};

TEST_F(TileLayerTest, ZoomLevelsAndTheTilesInSight) {
    EXPECT_EQ(layer->zoomForScale(scaleOf(0)), 0);
    // 1.3 times the scale is about 0.38 of a level above zoom 3, not enough to reach zoom 4.
    EXPECT_EQ(layer->zoomForScale(scaleOf(3) * 1.3), 3);
    EXPECT_EQ(layer->zoomForScale(2.5), 19);
    EXPECT_EQ(layer->zoomForScale(1e-12), 0);

    // A view straddling the centre of the world at zoom 2 sees the middle four.
    const QRectF middle(-1000.0, -1000.0, 2000.0, 2000.0);
    // Zoom 2 has four tiles a side, so the centre is the corner shared by columns 1 and 2 and rows
    // 1 and 2. The comparison is sensitive to order: row by row, x running fastest.
    const QList<QGV::GeoTilePos> tiles = QGVLayerTiles::tilesIn(middle, 2);
    EXPECT_EQ(tiles, (QList<QGV::GeoTilePos>{{2, {1, 1}}, {2, {2, 1}}, {2, {1, 2}}, {2, {2, 2}}}));
    // Beyond the world's edge the edge tiles.
    EXPECT_EQ(QGVLayerTiles::tilesIn(QRectF(-1e9, -1e9, 1.0, 1.0), 1),
              (QList<QGV::GeoTilePos>{{1, {0, 0}}}));
}

TEST_F(TileLayerTest, EachRequestCarriesItsHeadersCacheChoiceAndTileProperties) {
    // Position and scale go in one camera change, so the layer asks once. The request is made
    // inside cameraTo(): the count is checked before the event loop turns.
    map.cameraTo(QGVCameraActions(&map).moveTo(QGV::GeoPos(0, 0)).scaleTo(scaleOf(0)));
    ASSERT_EQ(manager.requests.size(), 1);
    const QNetworkRequest& request = manager.requests[0];
    EXPECT_EQ(request.url().path(),
              QString::fromLatin1(zelto_gui_test::kTestTilePath) + QStringLiteral("0/0/0"));
    EXPECT_EQ(request.attribute(QNetworkRequest::CacheLoadControlAttribute).toInt(),
              QNetworkRequest::PreferCache);
    EXPECT_TRUE(request.attribute(QNetworkRequest::HttpPipeliningAllowedAttribute).toBool());
    // Qt keeps the encoding it can decode and the host of the address.
    EXPECT_FALSE(request.hasRawHeader("Accept-Encoding"));
    EXPECT_FALSE(request.hasRawHeader("Host"));

    // Nothing has run the event loop yet, so the reply is still unanswered and its tile still
    // counts as pending below.
    const QPointer<QNetworkReply> reply = manager.replies[0];
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->property("TILE_OWNER").value<QGVLayerTilesOnline*>(), layer);
    EXPECT_TRUE(reply->property("TILE_REQUEST").toBool());
    EXPECT_EQ(reply->property("TILE_POS").value<QGV::GeoTilePos>(),
              QGV::GeoTilePos(0, QPoint(0, 0)));
    EXPECT_EQ(layer->pendingCount(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->hasTile(QGV::GeoTilePos(0, QPoint(0, 0))); }));
    EXPECT_EQ(layer->pendingCount(), 0);

    ASSERT_EQ(peer.http().request_count(), 1U);
    const auto received = peer.http().requests()[0];
    std::vector<std::string> ours;
    const std::vector<std::string> expected = {
        "User-Agent", "Referer", "Accept",         "Accept-Language", "Cache-Control",
        "Connection", "Pragma",  "Sec-Fetch-Mode", "Sec-Fetch-Site"};
    // Keeps the received order and drops names outside `expected`, such as those Qt adds. The
    // comparison afterwards thus covers the order, the spelling and repeats of the listed headers.
    for (const auto& [name, value] : received.headers) {
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) {
            ours.push_back(name);
        }
    }
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(received.header("Host"), "127.0.0.1:" + std::to_string(peer.http().port()));
    EXPECT_EQ(received.header("Sec-Fetch-Site"), "cross-site");
}

TEST_F(TileLayerTest, TilesThatFailStayBlankAndAreNotAskedAgainAtTheSameZoom) {
    // Zoom 4 is beyond the test tiles: every one answers 404.
    map.cameraTo(QGVCameraActions(&map).moveTo(QGV::GeoPos(0, 0)).scaleTo(scaleOf(4)));
    // Taken before any answer is handled, so a later rise can come only from tiles being asked for
    // again.
    const qsizetype asked = manager.requests.size();
    ASSERT_GT(asked, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->pendingCount() == 0; }));
    for (const QGV::GeoTilePos& tile : QGVLayerTiles::tilesIn(map.getCamera().projRect(), 4)) {
        EXPECT_FALSE(layer->hasTile(tile));
    }
    // Gives the layer a chance to ask again with the camera unchanged. The tiles are still
    // missing, so the failures themselves have to be remembered, or each refresh would send the
    // same requests.
    map.refreshMap();
    EXPECT_EQ(manager.requests.size(), asked);

    // Zooming out asks for the coarser tiles, which come.
    map.cameraTo(QGVCameraActions(&map).scaleTo(scaleOf(1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->pendingCount() == 0; }));
    EXPECT_GT(layer->tileCount(), 0);
}

TEST(TileLayerWithoutManager, AsksNothing) {
    // The manager is shared by the whole program, so it is cleared here and not assumed to be
    // unset.
    QGV::setNetworkManager(nullptr);
    QGVMap map;
    map.resize(256, 256);
    auto* layer = map.addItem(
        std::make_unique<QGVLayerOSM>(QStringLiteral("http://127.0.0.1:1/${z}/${y}/${x}")));
    map.cameraTo(QGVCameraActions(&map).scaleTo(1e-4));
    // A request would already count as pending here, as it does right after cameraTo() in the
    // tests with a manager.
    EXPECT_EQ(layer->pendingCount(), 0);
}

}  // namespace
