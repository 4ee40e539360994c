/*
 * Picks, fetches, keeps and draws the square tiles of a map. A camera change enters at onCamera,
 * which chooses the zoom level and requests visible tiles that are neither held, failed nor
 * pending. A finished reply comes back through onReplyFinished and ends in onTile or onTileFailed,
 * so its tile moves from mRequest to tiles_ or failed_. Painting reads what tiles_ holds and
 * starts no request.
 */
#include "account/map/qgv_layer_tiles.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "account/map/qgv_camera.h"
#include "app/stores/built_in_settings.h"

namespace {

constexpr double kTilePixels = 256.0;

// Beyond this many tiles kept, those out of sight are dropped.
constexpr int kKeptTiles = 128;

}  // namespace

QGVLayerTiles::QGVLayerTiles() = default;

QGVLayerTiles::~QGVLayerTiles() = default;

int QGVLayerTiles::zoomForScale(double scale) const {
    // The logarithm of the world's width counted in tiles of 256 pixels. A world 1024 pixels wide
    // gives log2(4) = 2; one of 1500 gives about 2.55, rounds to 3 and draws tiles at 187.5
    // pixels.
    const double level = std::log2(scale * QGV::kWorldSize / kTilePixels);
    if (!std::isfinite(level)) {
        // A scale of zero gives minus infinity and so the lowest level; an infinite scale gives
        // the highest.
        return level > 0 ? maxZoomlevel() : minZoomlevel();
    }
    return std::clamp(static_cast<int>(std::lround(level)), minZoomlevel(), maxZoomlevel());
}

QList<QGV::GeoTilePos> QGVLayerTiles::tilesIn(const QRectF& projRect, int zoom) {
    const int count = 1 << zoom;
    const double side = QGV::kWorldSize / count;
    // Turns a projected coordinate into a column or row, counted from -kWorldSize / 2. At zoom 2 a
    // tile is a quarter of the world, so coordinate 0 falls in index 2. The far edge would give 4
    // and is clamped to 3, which keeps a view reaching past the world within existing tiles.
    const auto index = [&](double proj) {
        return std::clamp(static_cast<int>(std::floor((proj + QGV::kWorldSize / 2) / side)), 0,
                          count - 1);
    };
    QList<QGV::GeoTilePos> tiles;
    for (int y = index(projRect.top()); y <= index(projRect.bottom()); ++y) {
        for (int x = index(projRect.left()); x <= index(projRect.right()); ++x) {
            tiles.append(QGV::GeoTilePos(zoom, QPoint(x, y)));
        }
    }
    return tiles;
}

void QGVLayerTiles::onCamera(const QGVCameraState& camera) {
    if (camera.viewSize().isEmpty()) {
        return;
    }
    const int zoom = zoomForScale(camera.scale());
    if (zoom != zoom_) {
        zoom_ = zoom;
        // Failures are remembered only until the level changes, so coming back to a level gives
        // its failed tiles another try.
        failed_.clear();
    }
    const QRectF seen = camera.projRect();
    // The limit is soft: tiles in sight stay even beyond it, as dropping them would make the loop
    // below fetch them again.
    if (tiles_.size() > kKeptTiles) {
        tiles_.removeIf(
            [&](const auto& entry) { return !QGV::tileToProj(entry.key()).intersects(seen); });
    }
    for (const QGV::GeoTilePos& tile : tilesIn(seen, zoom)) {
        if (!tiles_.contains(tile) && !failed_.contains(tile) && !isRequested(tile)) {
            request(tile);
        }
    }
}

void QGVLayerTiles::onTile(const QGV::GeoTilePos& tile, const QImage& picture) {
    if (picture.isNull()) {
        onTileFailed(tile);
        return;
    }
    tiles_.insert(tile, picture);
    update();
}

void QGVLayerTiles::onTileFailed(const QGV::GeoTilePos& tile) {
    failed_.insert(tile);
}

void QGVLayerTiles::paint(QPainter& painter, const QGVCameraState& camera) {
    const QRectF seen = camera.projRect();
    QList<QGV::GeoTilePos> shown;
    for (auto it = tiles_.cbegin(); it != tiles_.cend(); ++it) {
        // Finer tiles left from before a zoom out may still be held but are not drawn, as they
        // would cover the current level's tiles.
        if (it.key().zoom() <= zoom_ && QGV::tileToProj(it.key()).intersects(seen)) {
            shown.append(it.key());
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return a.zoom() < b.zoom(); });
    for (const QGV::GeoTilePos& tile : shown) {
        const QRectF proj = QGV::tileToProj(tile);
        const QRectF view(camera.projToView(proj.topLeft()), camera.projToView(proj.bottomRight()));
        painter.drawImage(view, tiles_.value(tile));
    }
}

QGVLayerTilesOnline::QGVLayerTilesOnline() = default;

QGVLayerTilesOnline::~QGVLayerTilesOnline() {
    for (const QPointer<QNetworkReply>& reply : std::as_const(mRequest)) {
        if (reply) {
            // Cut before abort(), which emits finished: onReplyFinished would otherwise remove
            // entries from mRequest while this loop walks it.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

bool QGVLayerTilesOnline::isRequested(const QGV::GeoTilePos& tilePos) const {
    return mRequest.contains(tilePos);
}

void QGVLayerTilesOnline::request(const QGV::GeoTilePos& tilePos) {
    QNetworkAccessManager* manager = QGV::getNetworkManager();
    if (manager == nullptr) {
        // Nothing is recorded, so the next camera change tries this tile again.
        return;
    }
    const QUrl url(tilePosToUrl(tilePos));
    QNetworkRequest request(url);
    // Compressed tiles are decoded only when Qt itself asks for them, and the
    // host comes from the address: neither header is set here.
    request.setRawHeader("User-Agent",
                         "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, "
                         "like Gecko) Chrome/79.0.3945.88 Safari/537.36");
    request.setRawHeader("Referer", (app::built_in::siteUrl() + QStringLiteral("/")).toUtf8());
    request.setRawHeader("Accept", "image/webp,image/apng,image/*,*/*;q=0.8");
    request.setRawHeader("Accept-Language", "fr,fr-FR;q=0.9,en-US;q=0.8,en;q=0.7");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Connection", "keep-alive");
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Sec-Fetch-Mode", "no-cors");
    request.setRawHeader("Sec-Fetch-Site", "cross-site");
    request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);

    QNetworkReply* reply = manager->get(request);
    reply->setProperty("TILE_OWNER", QVariant::fromValue(this));
    reply->setProperty("TILE_REQUEST", true);
    reply->setProperty("TILE_POS", QVariant::fromValue(tilePos));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    mRequest[tilePos] = reply;
    if (QGV::isPrintDebug()) {
        qDebug() << "QGVLayerTilesOnline::request" << url;
    }
}

void QGVLayerTilesOnline::onReplyFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (!reply->property("TILE_REQUEST").toBool() ||
        reply->property("TILE_OWNER").value<QGVLayerTilesOnline*>() != this) {
        return;
    }
    const auto tilePos = reply->property("TILE_POS").value<QGV::GeoTilePos>();
    // A later request for the same tile replaced this one.
    if (mRequest.value(tilePos) != reply) {
        return;
    }
    mRequest.remove(tilePos);
    if (reply->error() != QNetworkReply::NoError) {
        onTileFailed(tilePos);
        return;
    }
    QImage picture;
    // The result needs no check: data that does not decode leaves the picture null, and onTile
    // counts that as a failure.
    picture.loadFromData(reply->readAll());
    onTile(tilePos, picture);
}

QGVLayerOSM::QGVLayerOSM(const QString& url) : url_(url) {}

QGVLayerOSM::~QGVLayerOSM() = default;

QString QGVLayerOSM::tilePosToUrl(const QGV::GeoTilePos& tilePos) const {
    QString url = url_;
    // With the template "${z}/${x}/${y}.png", zoom 3 and position (4, 2) give "3/4/2.png".
    url.replace(QStringLiteral("${z}"), QString::number(tilePos.zoom()));
    url.replace(QStringLiteral("${x}"), QString::number(tilePos.pos().x()));
    url.replace(QStringLiteral("${y}"), QString::number(tilePos.pos().y()));
    return url;
}
