// Tile layers: the map picture in square tiles, 2^z a side at zoom level z.
// QGVLayerTiles picks the zoom level that matches the camera's scale, asks
// for the visible tiles it lacks and draws the tiles it has (coarser ones
// under finer ones, so a zoom shows the old picture until the new tiles
// come). QGVLayerTilesOnline fetches each tile from an address through the
// shared network manager (QGV::getNetworkManager); QGVLayerOSM builds that
// address from a template holding "${z}", "${x}" and "${y}".
#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>

#include "account/map/qgv.h"
#include "account/map/qgv_item.h"

class QNetworkReply;

class QGVLayerTiles : public QGVLayer {
    Q_OBJECT

public:
    QGVLayerTiles();
    ~QGVLayerTiles() override;

    virtual int minZoomlevel() const { return 0; }
    virtual int maxZoomlevel() const = 0;
    // The zoom level drawn at `scale` (pixels per projected metre): tiles
    // close to 256 pixels a side, within the layer's levels.
    int zoomForScale(double scale) const;
    // The tiles of `zoom` that cover `projRect`.
    static QList<QGV::GeoTilePos> tilesIn(const QRectF& projRect, int zoom);

    bool hasTile(const QGV::GeoTilePos& tile) const { return tiles_.contains(tile); }
    int tileCount() const { return static_cast<int>(tiles_.size()); }

    void paint(QPainter& painter, const QGVCameraState& camera) override;
    void onCamera(const QGVCameraState& camera) override;

protected:
    // A tile arrived; a null picture counts as none.
    void onTile(const QGV::GeoTilePos& tile, const QImage& picture);
    // A tile that could not be had: asked again only at another zoom level.
    void onTileFailed(const QGV::GeoTilePos& tile);

private:
    // Asked once per tile until it arrives or fails.
    virtual void request(const QGV::GeoTilePos& tilePos) = 0;
    virtual bool isRequested(const QGV::GeoTilePos& tilePos) const = 0;

    QHash<QGV::GeoTilePos, QImage> tiles_;
    QSet<QGV::GeoTilePos> failed_;
    int zoom_ = -1;
};

class QGVLayerTilesOnline : public QGVLayerTiles {
    Q_OBJECT

public:
    QGVLayerTilesOnline();
    ~QGVLayerTilesOnline() override;

    // The address of a tile.
    virtual QString tilePosToUrl(const QGV::GeoTilePos& tilePos) const = 0;
    // Requests sent and not yet answered.
    int pendingCount() const { return static_cast<int>(mRequest.size()); }

private:
    void request(const QGV::GeoTilePos& tilePos) override;
    bool isRequested(const QGV::GeoTilePos& tilePos) const override;
    void onReplyFinished(QNetworkReply* reply);

    QHash<QGV::GeoTilePos, QPointer<QNetworkReply>> mRequest;
};

class QGVLayerOSM : public QGVLayerTilesOnline {
    Q_OBJECT

public:
    explicit QGVLayerOSM(const QString& url);
    ~QGVLayerOSM() override;

    int maxZoomlevel() const override { return 19; }
    QString tilePosToUrl(const QGV::GeoTilePos& tilePos) const override;

private:
    QString url_;
};
