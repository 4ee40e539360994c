/*
 * Keeps the angles, the inertia and the radius moving, and converts between them, locations and
 * screen points. Angles either ease toward targets through approach or jump with rotateBy, which
 * drags the targets along. viewFor turns the angles into the sines and cosines that pointUnder
 * needs to find the spot under a cursor, and nearestCluster matches that spot to a pin.
 */
#include "account/globe/globe_motion.h"

#include <QVector4D>
#include <algorithm>
#include <cmath>

namespace globe {
namespace {

constexpr float kApproach = 0.9F;
constexpr float kZoomFactor = 1.1F;

}  // namespace

double Velocity::speed() const {
    return std::abs(x) + std::abs(y);
}

Velocity& sharedVelocity() {
    static Velocity velocity;
    return velocity;
}

// Latitudes 90 and -90 give 1440 and 4320, the limits that rotateBy clamps to; viewFor inverts
// this.
float angleXFor(float latitude) {
    return static_cast<float>((180.0 - latitude) * 16.0);
}
float angleYFor(float longitude) {
    return static_cast<float>((longitude + 270.0) * 16.0);
}

float approach(Angles& angles) {
    // A tenth of the gap closes per call: 1600 left becomes 1440. The way follows the plain
    // numbers, not the shorter way round.
    angles.angleX = kApproach * angles.angleX + (1 - kApproach) * angles.targetX;
    angles.angleY = kApproach * angles.angleY + (1 - kApproach) * angles.targetY;
    return std::abs(angles.angleX - angles.targetX) + std::abs(angles.angleY - angles.targetY);
}

void rotateBy(Angles& angles, Velocity& velocity, int a, int b) {
    // Feeding back a whole step from inertiaStep keeps the speed: 10 decays to 8, and 8 * 0.5 + 8
    // * 0.5 is 8 again.
    velocity.x = a * 0.5 + velocity.x * 0.5;
    velocity.y = b * 0.5 + velocity.y * 0.5;
    // Integer halving drops the remainder, so a step of 1 adds speed but no turn. This angle is
    // unbounded; viewFor wraps it.
    angles.angleY += static_cast<float>(b / 2);
    angles.targetY = angles.angleY;
    angles.angleX = std::clamp(angles.angleX + static_cast<float>(a / 2), kMinAngleX, kMaxAngleX);
    angles.targetX = angles.angleX;
}

QPoint inertiaStep(Velocity& velocity) {
    velocity.x *= 0.8;
    velocity.y *= 0.95;
    return {static_cast<int>(std::trunc(velocity.x)), static_cast<int>(std::trunc(velocity.y))};
}

float zoomed(float radius, int verticalDelta) {
    // A delta of 0 takes the shrinking branch.
    radius = verticalDelta > 0 ? radius * kZoomFactor : radius / kZoomFactor;
    return std::min(std::max(radius, kMinRadius), kMaxRadius);
}

View viewFor(float angleX, float angleY) {
    View view;
    view.latitude = 180.0F - angleX / 16.0F;
    while (view.latitude < -90.0F) {
        view.latitude += 180.0F;
    }
    // Needed for angles outside rotateBy's limits: the initial angleX of 0 gives 180, which
    // becomes 0.
    while (view.latitude > 90.0F) {
        view.latitude -= 180.0F;
    }
    view.longitude = angleY / 16.0F - 270.0F;
    while (view.longitude < 0.0F) {
        view.longitude += 360.0F;
    }
    while (view.longitude > 360.0F) {
        view.longitude -= 360.0F;
    }
    const double lat = -view.latitude / kDegreesPerRadian;
    const double lng = -view.longitude / kDegreesPerRadian;
    view.cosLat = static_cast<float>(std::cos(lat));
    view.sinLat = static_cast<float>(std::sin(lat));
    view.cosLng = static_cast<float>(std::cos(lng));
    view.sinLng = static_cast<float>(std::sin(lng));
    return view;
}

QMatrix4x4 rotationFor(float angleX, float angleY) {
    QMatrix4x4 rotation;
    rotation.rotate(angleX / 16.0F, 1, 0, 0);
    // Each rotate multiplies on the right, so a vertex spins about the globe's own axis first and
    // is tilted afterwards.
    rotation.rotate(angleY / 16.0F, 0, 1, 0);
    return rotation;
}

QMatrix4x4 projectionMatrix() {
    // Bottom +0.5 and top -0.5: with the rotation this puts north up.
    QMatrix4x4 projection;
    projection.ortho(-0.5F, 0.5F, 0.5F, -0.5F, 1.0F, 15.0F);
    return projection;
}

QMatrix4x4 viewMatrix() {
    QMatrix4x4 view;
    // At the largest radius, 8, the globe's front lies 2 from the eye, beyond the near plane at 1;
    // a radius above 9 would be cut.
    view.translate(0, 0, -10);
    return view;
}

std::optional<Vec3> pointUnder(const View& view, QPointF c, int w, int h, float radius) {
    // The projection spans one unit, so w * radius pixels make one globe radius.
    const auto f = static_cast<float>((c.x() - w / 2) / (w * radius));
    const auto e = static_cast<float>(-(c.y() - h / 2) / (h * radius));
    const float g = e * e + f * f;
    // Written negated so that NaN, as from an empty zone, also counts as a miss.
    if (!(g < 1.0F)) {
        return std::nullopt;
    }
    // The positive root picks the half facing the viewer.
    const float hh = std::sqrt(1.0F - g);
    const float cLat = view.cosLat;
    const float sLat = view.sinLat;
    const float cLng = view.cosLng;
    const float sLng = view.sinLng;
    return Vec3{-(cLat * cLng * hh + sLng * f + sLat * cLng * e), cLat * e - sLat * hh,
                -(cLng * f - sLng * cLat * hh - sLat * sLng * e)};
}

int nearestCluster(const Vec3& point, const std::vector<ClusterCentre>& centres, float radius) {
    // Dividing by the radius keeps the reach at 0.03 drawn units, three pin radii, at every zoom.
    float best = 0.03F / radius;
    int found = -1;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const float d = distance(point, centres[i].unit);
        if (d < best) {
            best = d;
            found = static_cast<int>(i);
        }
    }
    return found;
}

QPoint screenPoint(const QMatrix4x4& rotation, const ClusterCentre& centre, float radius, int w,
                   int h) {
    const QMatrix4x4 m = projectionMatrix() * viewMatrix() * rotation;
    // Depth is ignored, so a pin on the far side gets a point too.
    const QVector4D p = m * QVector4D(centre.unit[0] * radius, centre.unit[1] * radius,
                                      centre.unit[2] * radius, 1.0F);
    return {static_cast<int>(std::trunc((p.x() + 1.0F) * static_cast<float>(w) * 0.5F + 10.0F)),
            static_cast<int>(std::trunc((1.0F - p.y()) * static_cast<float>(h) * 0.5F + 60.0F))};
}

}  // namespace globe
