// The rectangles the history map's camera is asked to show: the view that
// fits every located result, and the view around one opened result that
// keeps about the zoom the user chose.
#pragma once

#include <vector>

#include "account/map/qgv.h"

namespace history {

// Half height and half width, in degrees, of the widest view ever asked for.
inline constexpr double kWidestHalfHeight = 40.8664;
inline constexpr double kWidestHalfWidth = 90.9617;
// The closest view that fits: a single result is not shown at a point.
inline constexpr double kClosestHalfHeight = 0.00144;
inline constexpr double kClosestHalfWidth = 0.001287;
// The map's scale limits, in view pixels per projected metre.
inline constexpr double kMapMinScale = 0.00003;
inline constexpr double kMapMaxScale = 1.25;

// Every position with a margin (a fifth more height, a tenth more width),
// kept within 89 degrees of latitude and 179 of longitude by moving the
// centre. With no position it is the widest view around (0, 0).
QGV::GeoRect fitView(const std::vector<QGV::GeoPos>& positions);

// The view centred on `pos` whose size follows the camera's zoom, so that
// centring on a result does not change how close the user looks.
QGV::GeoRect entryView(const QGV::GeoPos& pos, double minScale, double cameraScale);

}  // namespace history
