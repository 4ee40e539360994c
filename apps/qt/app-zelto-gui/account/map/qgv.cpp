/*
 * Converts between degrees, projected metres and tile squares, and holds the shared network
 * manager and debug switch. Every conversion replaces non-finite coordinates with 0 first, so bad
 * input lands on the equator or the zero meridian rather than spreading through the camera
 * arithmetic.
 */
#include "account/map/qgv.h"

#include <QHashFunctions>
#include <QNetworkAccessManager>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace QGV {
namespace {

QPointer<QNetworkAccessManager>& networkManager() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

bool printDebug = false;

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

// Sorts each axis separately, so any two opposite corners give the same rectangle; one crossing
// the 180th meridian comes out as the long way round.
GeoRect::GeoRect(const GeoPos& first, const GeoPos& second)
    : top_(std::max(first.latitude(), second.latitude())),
      bottom_(std::min(first.latitude(), second.latitude())),
      left_(std::min(first.longitude(), second.longitude())),
      right_(std::max(first.longitude(), second.longitude())) {}

QString GeoTilePos::toString() const {
    return QStringLiteral("%1/%2/%3").arg(zoom_).arg(pos_.x()).arg(pos_.y());
}

size_t qHash(const GeoTilePos& tile, size_t seed) {
    return qHashMulti(seed, tile.zoom(), tile.pos().x(), tile.pos().y());
}

QNetworkAccessManager* getNetworkManager() {
    return networkManager().data();
}

void setNetworkManager(QNetworkAccessManager* manager) {
    networkManager() = manager;
}

bool isPrintDebug() {
    return printDebug;
}

void setPrintDebug(bool enabled) {
    printDebug = enabled;
}

QPointF geoToProj(const GeoPos& pos) {
    // The finite check must come before the clamp, which would let NaN through. An infinite
    // latitude therefore becomes 0, not the edge.
    const double latitude =
        std::clamp(finiteOrZero(pos.latitude()), -kMaxLatitude, kMaxLatitude) * kDegree;
    const double longitude = finiteOrZero(pos.longitude()) * kDegree;
    return {kEarthRadius * longitude,
            -kEarthRadius * std::log(std::tan(std::numbers::pi / 4 + latitude / 2))};
}

GeoPos projToGeo(const QPointF& proj) {
    const double x = finiteOrZero(proj.x());
    const double y = finiteOrZero(proj.y());
    // The result needs no clamp, but longitude is not wrapped: x beyond half the world's width
    // gives more than 180 degrees.
    const double latitude = 2 * std::atan(std::exp(-y / kEarthRadius)) - std::numbers::pi / 2;
    return {latitude / kDegree, x / kEarthRadius / kDegree};
}

QRectF geoToProj(const GeoRect& rect) {
    return QRectF(geoToProj(rect.topLeft()), geoToProj(rect.bottomRight())).normalized();
}

QRectF tileToProj(const GeoTilePos& tile) {
    // At zoom 1 the side is half the world, so tile (1, 0) starts at x = 0 and covers the
    // north-east quarter.
    const double side = kWorldSize / std::ldexp(1.0, tile.zoom());
    return {-kWorldSize / 2 + tile.pos().x() * side, -kWorldSize / 2 + tile.pos().y() * side, side,
            side};
}

}  // namespace QGV
