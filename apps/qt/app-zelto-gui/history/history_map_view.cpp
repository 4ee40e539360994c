#include "history/history_map_view.h"

#include <algorithm>
#include <cmath>

namespace history {
namespace {

// The centre moved so that centre +/- half stays within +/- limit.
double keptWithin(double centre, double half, double limit) {
    if (centre + half > limit) {
        return centre - (centre + half - limit);
    }
    if (centre - half < -limit) {
        return centre + (-limit - (centre - half));
    }
    return centre;
}

// Sizes the rectangle so that, fitted to the map's view, it comes back at
// about the camera's own scale.
constexpr float kEntryZoomDivisor = 1.6288165F;

}  // namespace

QGV::GeoRect fitView(const std::vector<QGV::GeoPos>& positions) {
    // Without positions the extremes stay far apart: the widest view.
    double minLat = 1000000;
    double maxLat = -1000000;
    double minLon = 1000000;
    double maxLon = -1000000;
    for (const QGV::GeoPos& pos : positions) {
        minLat = std::min(minLat, pos.latitude());
        maxLat = std::max(maxLat, pos.latitude());
        minLon = std::min(minLon, pos.longitude());
        maxLon = std::max(maxLon, pos.longitude());
    }
    const double halfHeight =
        std::clamp(std::abs(maxLat - minLat) * 0.5 * 1.2, kClosestHalfHeight, kWidestHalfHeight);
    const double halfWidth =
        std::clamp(std::abs(maxLon - minLon) * 0.5 * 1.1, kClosestHalfWidth, kWidestHalfWidth);
    const double lat = keptWithin((maxLat + minLat) * 0.5, halfHeight, 89);
    const double lon = keptWithin((maxLon + minLon) * 0.5, halfWidth, 179);
    return {QGV::GeoPos(lat - halfHeight, lon - halfWidth),
            QGV::GeoPos(lat + halfHeight, lon + halfWidth)};
}

QGV::GeoRect entryView(const QGV::GeoPos& pos, double minScale, double cameraScale) {
    const float factor = static_cast<float>(minScale / cameraScale) / kEntryZoomDivisor;
    const double halfHeight = factor * kWidestHalfHeight;
    const double halfWidth = factor * kWidestHalfWidth;
    return {QGV::GeoPos(pos.latitude() - halfHeight, pos.longitude() - halfWidth),
            QGV::GeoPos(pos.latitude() + halfHeight, pos.longitude() + halfWidth)};
}

}  // namespace history
