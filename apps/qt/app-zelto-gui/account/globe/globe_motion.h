// How the globe turns, zooms and finds what lies under the cursor, as pure
// functions over the angles (sixteenths of a degree) and the radius.
#pragma once

#include <QMatrix4x4>
#include <QPoint>
#include <QPointF>
#include <optional>
#include <vector>

#include "account/globe/globe_geometry.h"

namespace globe {

inline constexpr float kMinAngleX = 1440.0F;  // 90 degrees
inline constexpr float kMaxAngleX = 4320.0F;  // 270 degrees

// The drag's inertia, shared by every globe: a globe opened after another one
// was flung starts with what is left of it.
struct Velocity {
    double x = 0;
    double y = 0;
    double speed() const;
};
Velocity& sharedVelocity();

struct Angles {
    float angleX = 0;
    float angleY = 0;
    float targetX = 0;
    float targetY = 0;
};

float angleXFor(float latitude);
float angleYFor(float longitude);
// One frame's approach of the angles to their targets; returns what is left,
// in sixteenths of a degree.
float approach(Angles& angles);
// One drag or inertia step: a about x, b about y, in sixteenths of a degree
// (halved). The targets follow, so nothing is smoothed.
void rotateBy(Angles& angles, Velocity& velocity, int a, int b);
// Decays the inertia by one frame and returns the step to turn by.
QPoint inertiaStep(Velocity& velocity);
float zoomed(float radius, int verticalDelta);

// The location at the centre of the view, with the cosines and sines of its
// negated angles that the picking uses.
struct View {
    float latitude = 0;
    float longitude = 0;
    float cosLat = 1;
    float sinLat = 0;
    float cosLng = 1;
    float sinLng = 0;
};
View viewFor(float angleX, float angleY);
QMatrix4x4 rotationFor(float angleX, float angleY);
QMatrix4x4 projectionMatrix();
QMatrix4x4 viewMatrix();

// The point of the unit sphere under a cursor at c in a zone of w x h, or
// none when the cursor is off the globe's disc.
std::optional<Vec3> pointUnder(const View& view, QPointF c, int w, int h, float radius);
// The nearest cluster within 0.03/radius, earlier clusters winning ties;
// -1 when none.
int nearestCluster(const Vec3& point, const std::vector<ClusterCentre>& centres, float radius);
// Where a cluster's pin lies in globe-window terms (the globe's offset in the
// window added).
QPoint screenPoint(const QMatrix4x4& rotation, const ClusterCentre& centre, float radius, int w,
                   int h);

}  // namespace globe
