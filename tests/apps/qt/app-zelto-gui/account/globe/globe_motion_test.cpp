// How the globe turns and zooms, and picking: the point under the cursor is
// the inverse of where the drawing puts a location.
#include "account/globe/globe_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using globe::Vec3;

// Checks the arithmetic behind turning, zooming and picking without opening a window, on a square
// zone of this many pixels. Angles are in sixteenths of a degree, so a full turn is 5760, and
// angleXFor and angleYFor convert a location into them. Motion either approaches a target frame by
// frame or follows steps whose velocity then decays. Picking goes from the angles through viewFor
// to pointUnder, which yields a point on the unit sphere, and nearestCluster turns such a point
// into an index. The drawing side, rotationFor and screenPoint, serves as the reference that
// picking must invert.
constexpr int kZone = 549;

TEST(GlobeMotion, RotateToTargetsAreApproachedTenPercentPerFrame) {
    // Latitude is subtracted from 2880 and longitude added to 4320: 2880 - 48.85 * 16 = 2098.4 and
    // 4320 + 2.35 * 16 = 4357.6.
    EXPECT_NEAR(globe::angleXFor(48.85F), 2098.4F, 1e-3F);
    EXPECT_NEAR(globe::angleYFor(2.35F), 4357.6F, 1e-3F);

    globe::Angles angles{2880, 4320, globe::angleXFor(48.85F), globe::angleYFor(2.35F)};
    const float before =
        std::abs(angles.angleX - angles.targetX) + std::abs(angles.angleY - angles.targetY);
    // The return value is the distance still left, summed over both angles. It starts at 781.6 +
    // 37.6 = 819.2 and is about 737.3 after one step.
    const float rest = globe::approach(angles);
    EXPECT_NEAR(rest, before * 0.9F, 1e-2F);
    EXPECT_NEAR(angles.angleX, 2880 - (2880 - 2098.4F) * 0.1F, 1e-2F);

    int frames = 1;
    float left = rest;
    while (left > 0.1F) {
        // Shrinking 819.2 by a tenth per frame gets below 0.1 after about 86 frames, so 200 leaves
        // ample room and still ends a loop that does not converge.
        ASSERT_LT(frames, 200) << "the approach never settles";
        left = globe::approach(angles);
        ++frames;
    }
    EXPECT_NEAR(angles.angleX, angles.targetX, 0.1F);
    EXPECT_NEAR(angles.angleY, angles.targetY, 0.1F);
}

// Steps are halved as integers, so 11 moves by 5 and -5 by -2. Past a limit angleX is clipped, as
// 4300 + 50 becomes kMaxAngleX, while angleY still moves. The targets start at 0 and must end
// equal to the angles, or the next approach would pull the globe away from where it was turned.
TEST(GlobeMotion, RotateByHalvesStepsKeepsAngleXWithinThePolesAndMovesTargets) {
    const struct {
        const char* name;
        float angleX;
        int a;
        int b;
        float expectedX;
        float expectedYShift;
    } cases[] = {
        {"a step up", 2880, 11, 0, 2885, 0},
        {"halved toward zero", 2880, -5, -5, 2878, -2},
        {"stops at the north pole", 4300, 100, 0, globe::kMaxAngleX, 0},
        {"stops at the south pole", 1450, -100, 7, globe::kMinAngleX, 3},
    };
    for (const auto& c : cases) {
        globe::Angles angles{c.angleX, 1000, 0, 0};
        globe::Velocity velocity{4, -6};
        globe::rotateBy(angles, velocity, c.a, c.b);
        EXPECT_EQ(angles.angleX, c.expectedX) << c.name;
        EXPECT_EQ(angles.angleY, 1000 + c.expectedYShift) << c.name;
        EXPECT_EQ(angles.targetX, angles.angleX) << c.name;
        EXPECT_EQ(angles.targetY, angles.angleY) << c.name;
        // The velocity averages the new step with the old speed and keeps the fraction: 11 * 0.5 +
        // 4 * 0.5 = 7.5. It uses the full step even when the angle was clipped.
        EXPECT_DOUBLE_EQ(velocity.x, c.a * 0.5 + 2) << c.name;
        EXPECT_DOUBLE_EQ(velocity.y, c.b * 0.5 - 3) << c.name;
    }
}

// The returned step is cut to whole units, 9.5 to 9, but the velocity keeps its fraction, so slow
// motion is not lost to truncation.
TEST(GlobeMotion, InertiaDecaysFasterVertically) {
    globe::Velocity velocity{10, 10};
    EXPECT_EQ(globe::inertiaStep(velocity), QPoint(8, 9));
    EXPECT_DOUBLE_EQ(velocity.x, 8);
    EXPECT_DOUBLE_EQ(velocity.y, 9.5);
}

// A step multiplies or divides by 1.1 and the result is then clipped: 0.31 / 1.1 is about 0.28 and
// becomes 0.3, while 8 * 1.1 becomes 8.
TEST(GlobeMotion, WheelZoomsWithinTheRadiusLimits) {
    const struct {
        float radius;
        int delta;
        float expected;
    } cases[] = {
        {globe::kInitialRadius, 120, globe::kInitialRadius * 1.1F},
        {globe::kInitialRadius, -120, globe::kInitialRadius / 1.1F},
        // A purely horizontal wheel zooms out.
        {1.0F, 0, 1.0F / 1.1F},
        {8.0F, 120, 8.0F},
        {0.3F, -120, 0.3F},
        {0.31F, -120, 0.3F},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(globe::zoomed(c.radius, c.delta), c.expected) << c.radius << " " << c.delta;
    }
}

TEST(GlobeMotion, ViewFollowsTheAngles) {
    const globe::View view = globe::viewFor(globe::angleXFor(48.85F), globe::angleYFor(2.35F));
    EXPECT_NEAR(view.latitude, 48.85F, 1e-3F);
    EXPECT_NEAR(view.longitude, 2.35F, 1e-3F);
    // Angles that drifted past a full turn still name a longitude in 0..360.
    EXPECT_NEAR(globe::viewFor(2880, globe::angleYFor(2.35F) + 3 * 5760).longitude, 2.35F, 1e-2F);
    EXPECT_NEAR(globe::viewFor(2880, globe::angleYFor(-30)).longitude, 330, 1e-3F);
}

// The integer division gives 274, not 274.5. The tight tolerance therefore requires pointUnder to
// take the same truncated centre, since half a pixel would shift the point by far more than 1e-6.
TEST(GlobeMotion, PickingAtTheCentreOfTheOriginFindsTheOrigin) {
    const globe::View view = globe::viewFor(globe::angleXFor(0), globe::angleYFor(0));
    const auto point =
        globe::pointUnder(view, QPointF(kZone / 2, kZone / 2), kZone, kZone, globe::kInitialRadius);
    ASSERT_TRUE(point);
    EXPECT_NEAR((*point)[0], -1, 1e-6F);
    EXPECT_NEAR((*point)[1], 0, 1e-6F);
    EXPECT_NEAR((*point)[2], 0, 1e-6F);
    // Off the disc nothing is under the cursor.
    EXPECT_FALSE(
        globe::pointUnder(view, QPointF(5, kZone / 2), kZone, kZone, globe::kInitialRadius));
}

// Forward and inverse mapping start from the same two angles, so a wrong sign or swapped axis in
// one of them shows as a miss. The cases cover both hemispheres, negative longitudes and several
// radii. The allowed error shrinks as the globe grows: about 0.0073 at radius 0.5 and 0.0036 at
// 1.0.
TEST(GlobeMotion, PickingInvertsWhereTheDrawingPutsALocation) {
    const struct {
        float viewLat;
        float viewLng;
        float lat;
        float lng;
        float radius;
    } cases[] = {
        {48.85F, 2.35F, 48.85F, 2.35F, globe::kInitialRadius},
        {48.85F, 2.35F, 40.4F, -3.7F, globe::kInitialRadius},
        {0, 0, 20, 30, globe::kInitialRadius},
        {-33.9F, 151.2F, -37.8F, 145.0F, 1.0F},
        {60, -120, 45, -100, 0.5F},
    };
    for (const auto& c : cases) {
        const float angleX = globe::angleXFor(c.viewLat);
        const float angleY = globe::angleYFor(c.viewLng);
        const globe::ClusterCentre centre{c.lat, c.lng, globe::unitVector(c.lat, c.lng)};
        const QPoint at =
            globe::screenPoint(globe::rotationFor(angleX, angleY), centre, c.radius, kZone, kZone);
        // The report's point carries the globe's place in its window.
        const auto point =
            globe::pointUnder(globe::viewFor(angleX, angleY), QPointF(at.x() - 10, at.y() - 60),
                              kZone, kZone, c.radius);
        const std::string name = std::to_string(c.lat) + "," + std::to_string(c.lng);
        ASSERT_TRUE(point) << name;
        // Whole pixels: within two pixels of the disc's radius.
        EXPECT_LT(globe::distance(*point, centre.unit), 2.0F / (kZone * c.radius)) << name;
    }
}

TEST(GlobeMotion, NearestClusterWithinReachEarlierWinningTies) {
    const Vec3 p = globe::unitVector(0, 0);
    const auto at = [](float lat, float lng) {
        return globe::ClusterCentre{lat, lng, globe::unitVector(lat, lng)};
    };
    const float radius = 1.0F;  // reach 0.03, about 1.7 degrees
    // Both clusters are 1 degree away, so a later one has to be strictly nearer to replace an
    // earlier one.
    EXPECT_EQ(globe::nearestCluster(p, {at(0, 1), at(0, -1)}, radius), 0);
    EXPECT_EQ(globe::nearestCluster(p, {at(0, 1.5F), at(0, 0.5F)}, radius), 1);
    // Two degrees is a chord of about 0.035, just beyond the reach of 0.03.
    EXPECT_EQ(globe::nearestCluster(p, {at(0, 2), at(3, 0)}, radius), -1);
    EXPECT_EQ(globe::nearestCluster(p, {}, radius), -1);
    // Zoomed out the reach grows.
    EXPECT_EQ(globe::nearestCluster(p, {at(0, 2)}, globe::kMinRadius), 0);
}

}  // namespace
