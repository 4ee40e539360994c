/*
 * Computes the map's view around two points and converts coordinates to and from their stored
 * text.
 */
#include "account/location/coos_view.h"

#include <algorithm>
#include <cmath>

namespace location {
namespace {

constexpr double kSpanMargin = 1.1;
constexpr double kMaxLongitudeHalfSpan = 45.0;

}  // namespace

// Latitudes 48 and 50 give a half-span of 2.2, so the other point sits just inside the edge.
QGV::GeoRect viewAround(const QGV::GeoPos& automaticPoint, const QGV::GeoPos& userPoint,
                        bool automatic) {
    const double latitudeHalf =
        std::abs(automaticPoint.latitude() - userPoint.latitude()) * kSpanMargin;
    const double longitudeHalf =
        std::min(std::abs(automaticPoint.longitude() - userPoint.longitude()) * kSpanMargin,
                 kMaxLongitudeHalfSpan);
    const QGV::GeoPos centre = automatic ? automaticPoint : userPoint;
    return {{centre.latitude() - latitudeHalf, centre.longitude() - longitudeHalf},
            {centre.latitude() + latitudeHalf, centre.longitude() + longitudeHalf}};
}

// 48.8566123 becomes "48.8566".
QString storedCoordinate(double degrees) {
    return QString::number(degrees, 'g', 6);
}

double readCoordinate(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

}  // namespace location
