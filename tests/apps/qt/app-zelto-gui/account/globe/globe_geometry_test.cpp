// The globe's vertex array: the sphere, the greedy clustering of pools, one
// pin per cluster and the arc to the selected cluster, with the places where
// the construction would divide by zero.
#include "account/globe/globe_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "account/globe/globe_motion.h"

namespace {

using globe::LatLng;
using globe::Vec3;

// Checks the flat float array the globe is drawn from, and the index ranges that say which
// vertices belong to which part. The sphere, the pins and the arc lie back to back, so a range
// starts where the one before it ends, and comparing the array's size with the last range exposes
// stray vertices. Helpers read positions back by vertex index. Many expected positions come from
// globe::unitVector, so the test that fixes its axes carries the later ones. The clustering tests
// take their radii from globe::zoomed, which ties their results to the real wheel steps.
constexpr int kFloats = globe::kFloatsPerVertex;

// The index counts vertices, not floats. The position fills the first three floats of a vertex and
// the texture pair follows at offsets 3 and 4. Access is unchecked, so callers must know that the
// vertex exists.
Vec3 vertexAt(const std::vector<float>& vertices, int index) {
    const auto at = static_cast<std::size_t>(index * kFloats);
    return {vertices[at], vertices[at + 1], vertices[at + 2]};
}

float length(const Vec3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A tolerance of 0 demands exact equality, which suits values that both sides compute in the same
// way. The checks are non-fatal, so one call can report several wrong components.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance,
                const std::string& what) {
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
    }
}

// A division by zero leaves NaN or infinity in the array. Scanning every float, texture
// coordinates included, also catches it in vertices that a test does not sample by index.
bool allFinite(const std::vector<float>& vertices) {
    for (float f : vertices) {
        if (!std::isfinite(f)) {
            return false;
        }
    }
    return true;
}

// Applies the wheel step repeatedly instead of using a formula, so the limits of globe::zoomed
// hold here too. Three steps multiply the initial radius by about 1.331 and four by about 1.464.
float zoomedIn(int steps) {
    float radius = globe::kInitialRadius;
    for (int i = 0; i < steps; ++i) {
        radius = globe::zoomed(radius, 120);
    }
    return radius;
}

// The cases fit x = -cos(lat)cos(lng), y = sin(lat), z = -cos(lat)sin(lng). At latitude -90 the
// longitude of 45 must drop out, leaving the south pole. The small tolerance absorbs the rounding
// of sines and cosines at right angles.
TEST(GlobeGeometry, UnitVectorPutsNorthUpAndTheOriginOnMinusX) {
    const struct {
        float latitude;
        float longitude;
        Vec3 expected;
    } cases[] = {
        {0, 0, {-1, 0, 0}},  {90, 0, {0, 1, 0}},  {-90, 45, {0, -1, 0}},
        {0, 90, {0, 0, -1}}, {0, 180, {1, 0, 0}}, {0, -90, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        expectNear(globe::unitVector(c.latitude, c.longitude), c.expected, 1e-6F,
                   std::to_string(c.latitude) + "," + std::to_string(c.longitude));
    }
}

TEST(GlobeGeometry, OnePoolGivesTheSphereThenOnePinAndNoArcWithoutSelection) {
    const float radius = globe::kInitialRadius;
    // A user location is passed although no arc is wanted, so the missing arc is due to kNoArc and
    // not to an unknown location.
    const globe::Geometry g =
        globe::buildGeometry(radius, {{48.85, 2.35}}, globe::kNoArc, globe::unitVector(10, 10));
    const globe::Ranges& r = g.ranges;
    EXPECT_EQ(r.northFanFirst, 0);
    // Each polar cap is a fan of 52 vertices with its apex first, so the south apex is vertex 52,
    // the index where the north fan ends.
    EXPECT_EQ(r.northFanEnd, 52);
    EXPECT_EQ(r.southFanEnd, 104);
    EXPECT_EQ(r.stripsEnd, globe::kSphereVertices);
    EXPECT_EQ(r.pinsFirst, globe::kSphereVertices);
    EXPECT_EQ(r.pinsEnd, globe::kSphereVertices + globe::kPinVertices);
    EXPECT_EQ(r.arcFirst, r.pinsEnd);
    EXPECT_EQ(r.arcEnd, r.pinsEnd);
    EXPECT_FALSE(r.arcBuilt);
    EXPECT_EQ(g.vertices.size(), static_cast<std::size_t>(r.pinsEnd * kFloats));

    // Every sphere vertex lies on the sphere, its texture inside the picture.
    for (int i = 0; i < r.stripsEnd; ++i) {
        // The fatal form stops at the first bad vertex instead of printing a failure for each one
        // after it.
        ASSERT_NEAR(length(vertexAt(g.vertices, i)), radius, 1e-5F) << i;
        const float u = g.vertices[static_cast<std::size_t>(i * kFloats + 3)];
        const float v = g.vertices[static_cast<std::size_t>(i * kFloats + 4)];
        ASSERT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1) << i;
    }
    expectNear(vertexAt(g.vertices, r.northFanFirst), {0, radius, 0}, 0, "north apex");
    expectNear(vertexAt(g.vertices, r.northFanEnd), {0, -radius, 0}, 0, "south apex");

    ASSERT_EQ(g.centres.size(), 1U);
    EXPECT_FLOAT_EQ(g.centres[0].latitude, 48.85F);
    EXPECT_FLOAT_EQ(g.centres[0].longitude, 2.35F);
    // Zero tolerance holds because a cluster of one pool has that pool's own location as its mean.
    expectNear(g.centres[0].unit, globe::unitVector(48.85F, 2.35F), 0, "centre");
}

TEST(GlobeGeometry, PinStandsOnTheSurfaceWithItsTopDiscAbove) {
    const float radius = 1.5F;
    const struct {
        const char* name;
        Vec3 centre;
    } cases[] = {
        {"Paris", globe::unitVector(48.85F, 2.35F)},
        // On a pole the tangents along the parallels do not exist.
        {"north pole", {0, 1, 0}},
        {"south pole", {0, -1, 0}},
    };
    for (const auto& c : cases) {
        std::vector<float> vertices;
        globe::appendPin(vertices, c.centre, radius);
        // This must be fatal: the reads below go up to vertex 35 and would run past the end of a
        // shorter array.
        ASSERT_EQ(vertices.size(), static_cast<std::size_t>(globe::kPinVertices * kFloats))
            << c.name;
        ASSERT_TRUE(allFinite(vertices)) << c.name;
        const Vec3 base{c.centre[0] * radius, c.centre[1] * radius, c.centre[2] * radius};
        const float top = radius + globe::kPinHeight;
        const Vec3 topCentre{c.centre[0] * top, c.centre[1] * top, c.centre[2] * top};
        // Vertices 0, 12 and 24 are the centres of the pin's parts. The cone at 12 has its tip on
        // the surface and opens upward to the circle around the top centre.
        expectNear(vertexAt(vertices, 0), base, 1e-6F, c.name);
        expectNear(vertexAt(vertices, 12), base, 1e-6F, c.name);
        expectNear(vertexAt(vertices, 24), topCentre, 1e-6F, c.name);
        // The cone's open circle and the top disc's rim: pin radius around
        // the top centre, in the plane across the axis.
        for (int i : {13, 18, 23, 25, 30, 35}) {
            const Vec3 p = vertexAt(vertices, i);
            const Vec3 off{p[0] - topCentre[0], p[1] - topCentre[1], p[2] - topCentre[2]};
            EXPECT_NEAR(length(off), globe::kPinRadius, 1e-5F) << c.name << " vertex " << i;
            // The dot product with the axis gives the height of the offset above the disc's plane.
            // The length check alone would also pass for a tilted circle.
            const float along = off[0] * c.centre[0] + off[1] * c.centre[1] + off[2] * c.centre[2];
            EXPECT_NEAR(along, 0, 1e-5F) << c.name << " vertex " << i;
        }
    }
}

// The expected lists hold indexes into the pools, grouped by seed in order of first appearance.
// With pools at longitudes 0, 2 and 4, the first takes the second. The third is 2 degrees from the
// second but 4 from the seed, so it starts its own cluster. The antimeridian pair is 1 degree
// apart on the globe but 359 apart in plain longitude, and stays split even at the smallest
// radius.
TEST(GlobeGeometry, ClustersGrowFromTheirSeedAndSplitWhenZooming) {
    const struct {
        const char* name;
        std::vector<LatLng> pools;
        float radius;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        {"2 degrees apart at the initial radius", {{45, 2}, {45, 4}}, zoomedIn(0), {{0, 1}}},
        {"after three zoom steps", {{45, 2}, {45, 4}}, zoomedIn(3), {{0, 1}}},
        {"after four zoom steps", {{45, 2}, {45, 4}}, zoomedIn(4), {{0}, {1}}},
        // Distances count from the seed only: C is 4 degrees from A.
        {"A, B, C in a line", {{10, 0}, {10, 2}, {10, 4}}, zoomedIn(0), {{0, 1}, {2}}},
        {"no wrap at the antimeridian", {{0, 179.5}, {0, -179.5}}, globe::kMinRadius, {{0}, {1}}},
        {"later pools join an earlier seed",
         {{0, 0}, {30, 30}, {0, 1}},
         zoomedIn(0),
         {{0, 2}, {1}}},
        {"no pools", {}, zoomedIn(0), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(globe::clusterIndexes(c.pools, c.radius), c.expected) << c.name;
    }
}

// Only the listed indexes count, so the pool at 50, 50 has no influence: (10 + 12) / 2 is 11 and
// (20 + 24) / 2 is 22. The unit vector is that of the mean location, not the mean of the pools'
// unit vectors.
TEST(GlobeGeometry, ClusterCentreIsTheMeanLocation) {
    const std::vector<LatLng> pools{{10, 20}, {12, 24}, {50, 50}};
    const globe::ClusterCentre centre = globe::clusterCentre(pools, {0, 1});
    EXPECT_FLOAT_EQ(centre.latitude, 11);
    EXPECT_FLOAT_EQ(centre.longitude, 22);
    expectNear(centre.unit, globe::unitVector(11, 22), 0, "unit");
}

// The construction depends on the chord between the unit vectors, 2 sin(angle / 2). The cases give
// about 0.17, 1.76, 1.88 and 1.99, which puts the middle two between the limits 1.65 and 1.93.
// Those two are checked for vertex count, finite values and the bulge, but not for their ends.
TEST(GlobeGeometry, ArcRunsFromTheUserToTheSelectedCluster) {
    const float radius = 1.0F;
    const struct {
        const char* name;
        LatLng user;
        LatLng target;
    } cases[] = {
        {"near, an ellipse through both points", {48.85, 2.35}, {40.4, -3.7}},
        {"far, the flattened ellipse", {48.85, 2.35}, {-20, 120}},
        {"farther, the lifted ellipse", {0, 0}, {0, 140}},
        {"nearly opposite, the lifted path", {0, 0}, {0, 170}},
    };
    for (const auto& c : cases) {
        const Vec3 u = globe::unitVector(static_cast<float>(c.user.latitude),
                                         static_cast<float>(c.user.longitude));
        const globe::Geometry g = globe::buildGeometry(radius, {c.target}, 0, u);
        ASSERT_TRUE(g.ranges.arcBuilt) << c.name;
        // The range holds one leading vertex before the drawn points, hence 2 more than the
        // segments and not 1.
        EXPECT_EQ(g.ranges.arcEnd - g.ranges.arcFirst, globe::kArcSegments + 2) << c.name;
        EXPECT_TRUE(allFinite(g.vertices)) << c.name;
        const Vec3 s = g.centres[0].unit;
        const float d = globe::distance(u, s);
        // The first drawn point is the user's end (j = 30), the last the
        // cluster's (j = 0).
        const Vec3 userEnd = vertexAt(g.vertices, g.ranges.arcFirst + 1);
        const Vec3 clusterEnd = vertexAt(g.vertices, g.ranges.arcEnd - 1);
        // On the lifted path both ends float at 1.1 times the unit vectors, a tenth of the radius
        // above the surface.
        if (d > 1.93F) {
            expectNear(userEnd, {u[0] * 1.1F, u[1] * 1.1F, u[2] * 1.1F}, 1e-5F, c.name);
            expectNear(clusterEnd, {s[0] * 1.1F, s[1] * 1.1F, s[2] * 1.1F}, 1e-5F, c.name);
        } else if (d <= 1.65F) {
            expectNear(clusterEnd, s, 1e-5F, c.name);
            // j falls by one per vertex from 30 at arcFirst + 1, so arcFirst + 16 is j = 15. The
            // near ellipse passes through the user's location there, not at its first drawn point.
            expectNear(vertexAt(g.vertices, g.ranges.arcFirst + 16), u, 1e-5F, c.name);
        }
        // Its middle bulges out of the sphere.
        float highest = 0;
        for (int i = g.ranges.arcFirst + 1; i < g.ranges.arcEnd; ++i) {
            highest = std::max(highest, length(vertexAt(g.vertices, i)));
        }
        EXPECT_GT(highest, radius) << c.name;
    }
}

TEST(GlobeGeometry, NoArcWhereNoneCanBeDrawn) {
    const Vec3 paris = globe::unitVector(48.85F, 2.35F);
    const struct {
        const char* name;
        std::vector<LatLng> pools;
        int selected;
        std::optional<Vec3> user;
    } cases[] = {
        {"the cluster is at the user's location", {{48.85, 2.35}}, 0, paris},
        {"the engine has no location", {{40, 3}}, 0, std::nullopt},
        {"nothing selected, last arc kept", {{40, 3}}, globe::kNoSelection, paris},
        {"a selection from earlier pools", {{40, 3}}, 4, paris},
    };
    // In the last case index 4 points past a list of one pool, so the selection has to be checked
    // against the clusters before use. In each case the array must end with the pins, with no
    // half-built arc behind them.
    for (const auto& c : cases) {
        const globe::Geometry g = globe::buildGeometry(1.0F, c.pools, c.selected, c.user);
        EXPECT_FALSE(g.ranges.arcBuilt) << c.name;
        EXPECT_EQ(g.ranges.arcEnd, g.ranges.pinsEnd) << c.name;
        EXPECT_EQ(g.vertices.size(), static_cast<std::size_t>(g.ranges.pinsEnd * kFloats))
            << c.name;
        EXPECT_TRUE(allFinite(g.vertices)) << c.name;
    }
    // Exactly opposite points: no plane holds the arc.
    std::vector<float> vertices;
    // Literal vectors are exactly opposite, so their cross product is exactly zero. Trigonometry
    // could leave a tiny residue that still defines a plane. A refused arc must also leave the
    // array untouched.
    EXPECT_FALSE(globe::appendArc(vertices, {-1, 0, 0}, {1, 0, 0}, 1.0F));
    EXPECT_FALSE(globe::appendArc(vertices, {0, 1, 0}, {0, -1, 0}, 1.0F));
    EXPECT_TRUE(vertices.empty());
}

}  // namespace
