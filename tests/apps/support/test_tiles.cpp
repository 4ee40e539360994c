/*
 * Draws map tiles in code and delivers them as the PNG of one tile or as a whole tree of files.
 * Each tile is a window on one world picture of 256 * 2^zoom pixels a side, so lines run on
 * unbroken from tile to tile. testTilePng checks the range before drawing, and writeTestTiles
 * walks the full grid through it.
 */
#include "apps/support/test_tiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace zelto_gui_test {
namespace {

constexpr int kTileSide = 256;

// Pixel of the whole world picture at `zoom` for a longitude or a latitude.
double worldX(double longitude, int zoom) {
    // At zoom 1 the world is 512 pixels wide: longitude -180 falls on 0, 0 on 256 and 180 on 512.
    return (longitude + 180.0) / 360.0 * kTileSide * (1 << zoom);
}

double worldY(double latitude, int zoom) {
    const double phi = latitude * std::numbers::pi / 180.0;
    // This is 0 at the equator, which puts it at half the height, and grows without limit towards
    // the poles; the callers stay within 60 degrees.
    const double mercator = std::log(std::tan(std::numbers::pi / 4 + phi / 2));
    return (1.0 - mercator / std::numbers::pi) / 2.0 * kTileSide * (1 << zoom);
}

}  // namespace

QImage drawTestTile(int zoom, int x, int y) {
    QImage tile(kTileSide, kTileSide, QImage::Format_RGB32);
    tile.fill(QColor(170, 211, 223));
    QPainter painter(&tile);
    // Moves the tile's corner to the origin: for x = 1, world pixel 256 lands in column 0.
    painter.translate(-x * kTileSide, -y * kTileSide);

    painter.setPen(QPen(QColor(12, 102, 172), 1));
    for (int longitude = -180; longitude <= 180; longitude += 30) {
        const double px = worldX(longitude, zoom);
        painter.drawLine(QPointF(px, 0), QPointF(px, kTileSide * (1 << zoom)));
    }
    for (int latitude = -60; latitude <= 60; latitude += 30) {
        const double py = worldY(latitude, zoom);
        painter.drawLine(QPointF(0, py), QPointF(kTileSide * (1 << zoom), py));
    }
    // Drawn after the grid, so the wider equator covers the thin line at latitude 0.
    painter.setPen(QPen(QColor(226, 7, 34), 2));
    const double equator = worldY(0, zoom);
    painter.drawLine(QPointF(0, equator), QPointF(kTileSide * (1 << zoom), equator));

    // The border and the name are placed in the tile's own pixels, not the world's.
    painter.resetTransform();
    painter.setPen(QColor(93, 93, 93));
    painter.drawRect(0, 0, kTileSide - 1, kTileSide - 1);
    painter.drawText(QRect(6, 6, kTileSide - 12, 20), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("%1/%2/%3").arg(zoom).arg(y).arg(x));
    return tile;
}

std::optional<QByteArray> testTilePng(int zoom, int x, int y) {
    // The zoom is checked first, so the shifts get only counts from 0 to 3; at zoom 3, x and y run
    // from 0 to 7.
    if (zoom < 0 || zoom > kTestTileMaxZoom || x < 0 || y < 0 || x >= (1 << zoom) ||
        y >= (1 << zoom)) {
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawTestTile(zoom, x, y).save(&buffer, "PNG");
    return png;
}

bool writeTestTiles(const QString& root) {
    // Writes 1 + 4 + 16 + 64 = 85 files in all.
    for (int zoom = 0; zoom <= kTestTileMaxZoom; ++zoom) {
        for (int y = 0; y < (1 << zoom); ++y) {
            const QString folder = root + QString::fromLatin1(kTestTilePath) +
                                   QStringLiteral("%1/%2").arg(zoom).arg(y);
            if (!QDir().mkpath(folder)) {
                return false;
            }
            for (int x = 0; x < (1 << zoom); ++x) {
                // The file name is the bare x with no extension, matching the tile address.
                QFile file(folder + QStringLiteral("/%1").arg(x));
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                    file.write(*testTilePng(zoom, x, y)) < 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace zelto_gui_test
