// The arithmetic of the location page, without widgets.
#pragma once

#include <QString>

#include "account/map/qgv.h"

namespace location {

// What the map shows around the active point: the automatic point in
// automatic mode, the user's point otherwise, with the other point in sight.
// The half-spans are 1.1 times the distance between the two points on each
// axis, the longitude's held at 45 degrees.
QGV::GeoRect viewAround(const QGV::GeoPos& automaticPoint, const QGV::GeoPos& userPoint,
                        bool automatic);

// A coordinate as the settings store it: six significant digits.
QString storedCoordinate(double degrees);

// A stored coordinate read back; an empty or unreadable text reads as 0.
double readCoordinate(const QString& text);

}  // namespace location
