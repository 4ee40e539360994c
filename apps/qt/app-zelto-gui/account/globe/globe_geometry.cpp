/*
 * Turns a radius, the pool locations and a selected index into one vertex array plus the ranges
 * that tell where each part lies. buildGeometry writes the sphere, groups the pools, adds a pin
 * per cluster and ends with the arc to the selected cluster's centre. Directions stay unit vectors
 * until they are scaled by the radius for output. The grouping depends on the radius too, so a
 * zoom can change the clusters and their indexes, not just sizes.
 */
#include "account/globe/globe_geometry.h"

#include <cmath>
#include <numbers>

namespace globe {
namespace {

// Tied to the counts in the header: two fans of 1 + 51 vertices and 29 strips of 2 * 51 make
// kSphereVertices, 3062; three fans of 1 + 11 make kPinVertices, 36.
constexpr int kRings = 30;
constexpr int kRingPoints = 50;
constexpr int kPinSegments = 10;

Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 operator*(const Vec3& a, float f) {
    return {a[0] * f, a[1] * f, a[2] * f};
}
float length(const Vec3& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

void append(std::vector<float>& vertices, const Vec3& p, float u = 0, float v = 0) {
    vertices.insert(vertices.end(), {p[0], p[1], p[2], u, v});
}

int vertexCount(const std::vector<float>& vertices) {
    return static_cast<int>(vertices.size()) / kFloatsPerVertex;
}

// Point k of ring i of the unit sphere, ring 0 the north pole.
Vec3 spherePoint(int i, int k) {
    // Rings lie 180 / 30 = 6 degrees apart and points 360 / 50 = 7.2 degrees apart; k = 50 lands
    // on k = 0 again and closes the ring.
    const auto theta = static_cast<float>(i * std::numbers::pi / kRings);
    const auto psi = static_cast<float>((2.0 * k) * std::numbers::pi / kRingPoints);
    return {std::sin(theta) * std::cos(psi), std::cos(theta), std::sin(theta) * std::sin(psi)};
}

// Points 0 and 50 share a place on the sphere but need opposite texture edges, 1 and 0, which is
// why each ring carries an extra point.
float textureU(int k) {
    return 1.0F - static_cast<float>(k) / kRingPoints;
}
float textureV(int i) {
    return 1.0F - static_cast<float>(i) / kRings;
}

}  // namespace

Vec3 unitVector(float latitude, float longitude) {
    const double phi = latitude / kDegreesPerRadian;
    // Longitude 0 becomes -90 degrees, giving (-1, 0, 0) on the equator; longitude 90 becomes
    // -180, giving (0, 0, -1).
    const double lambda = (-static_cast<double>(longitude) - 90.0) / kDegreesPerRadian;
    return {static_cast<float>(std::sin(lambda) * std::cos(phi)), static_cast<float>(std::sin(phi)),
            static_cast<float>(std::cos(lambda) * std::cos(phi))};
}

float distance(const Vec3& a, const Vec3& b) {
    return length(a - b);
}

std::vector<std::vector<int>> clusterIndexes(const std::vector<LatLng>& positions, float radius) {
    std::vector<int> remaining(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        remaining[i] = static_cast<int>(i);
    }
    // In degrees: about 2.75 at the initial radius 0.363 and 0.125 at radius 8, so zooming in
    // splits clusters.
    const double threshold = 1.0 / radius;
    std::vector<std::vector<int>> clusters;
    while (!remaining.empty()) {
        const LatLng& seed = positions[static_cast<std::size_t>(remaining.front())];
        std::vector<int> cluster{remaining.front()};
        std::vector<int> left;
        for (std::size_t n = 1; n < remaining.size(); ++n) {
            const LatLng& q = positions[static_cast<std::size_t>(remaining[n])];
            const float dLat = std::fmod(static_cast<float>(q.latitude - seed.latitude), 360.0F);
            const float dLng = std::fmod(static_cast<float>(q.longitude - seed.longitude), 360.0F);
            // Distance is measured to the seed only. With a limit of 2.75, latitudes 0, 2 and 4 on
            // one meridian give {0, 2} and {4}, although 4 is just 2 away from 2.
            if (std::sqrt(dLat * dLat + dLng * dLng) < threshold) {
                cluster.push_back(remaining[n]);
            } else {
                left.push_back(remaining[n]);
            }
        }
        clusters.push_back(std::move(cluster));
        // The seed never goes into left, so each pass shortens the list and the loop ends.
        remaining = std::move(left);
    }
    return clusters;
}

// Members must not be empty, or the mean is 0 / 0; clusterIndexes puts at least the seed in each
// cluster. A plain mean of longitudes works because 179 and -179 count as 358 apart and are not
// grouped at the globe's radii.
ClusterCentre clusterCentre(const std::vector<LatLng>& positions, const std::vector<int>& members) {
    float latitude = 0;
    float longitude = 0;
    for (int index : members) {
        const LatLng& p = positions[static_cast<std::size_t>(index)];
        latitude += std::fmod(static_cast<float>(p.latitude), 360.0F);
        longitude += std::fmod(static_cast<float>(p.longitude), 360.0F);
    }
    const auto count = static_cast<float>(members.size());
    ClusterCentre centre{latitude / count, longitude / count, {}};
    centre.unit = unitVector(centre.latitude, centre.longitude);
    return centre;
}

void appendSphere(std::vector<float>& vertices, float radius, Ranges& ranges) {
    ranges.northFanFirst = vertexCount(vertices);
    append(vertices, {0, radius, 0}, 0.5F, 1.0F);
    for (int k = kRingPoints; k >= 0; --k) {
        const Vec3 p = spherePoint(1, k);
        append(vertices, {-radius * p[0], radius * p[1], radius * p[2]},
               (static_cast<float>(k % 2) + 0.5F) / kRingPoints, 0.98333335F);
    }
    ranges.northFanEnd = vertexCount(vertices);
    // This fan closes the gap between ring 29, where the strips end, and the south pole. Its rim
    // is ring 1 with y negated, and its v of 1/30 equals textureV(29).
    append(vertices, {0, -radius, 0}, 0.5F, 0.0F);
    for (int k = kRingPoints; k >= 0; --k) {
        const Vec3 p = spherePoint(1, k);
        append(vertices, {radius * p[0], -radius * p[1], radius * p[2]},
               static_cast<float>(k) / kRingPoints, 0.033333335F);
    }
    ranges.southFanEnd = vertexCount(vertices);
    for (int i = 0; i < kRings - 1; ++i) {
        for (int k = 0; k <= kRingPoints; ++k) {
            append(vertices, spherePoint(i, k) * radius, textureU(k), textureV(i));
            append(vertices, spherePoint(i + 1, k) * radius, textureU(k), textureV(i + 1));
        }
    }
    ranges.stripsEnd = vertexCount(vertices);
}

void appendPin(std::vector<float>& vertices, const Vec3& c, float radius) {
    const float w = std::sqrt(c[0] * c[0] + c[2] * c[2]);
    // On a pole the tangents along the parallels are undefined; any pair
    // perpendicular to the axis draws the same disc.
    Vec3 e1{1, 0, 0};
    Vec3 e2{0, 0, 1};
    if (w > 0) {
        e1 = {c[2] / w, 0, -c[0] / w};
        // With c of length 1, e1 and e2 are perpendicular to c and to each other and also have
        // length 1, so circle() draws a true circle.
        e2 = {-c[0] * c[1] / w, w, -c[1] * c[2] / w};
    }
    const Vec3 base = c * radius;
    const auto circle = [&](int k, float h) {
        const auto a = static_cast<float>(2.0 * std::numbers::pi * k / kPinSegments);
        // Height and pin radius are not multiplied by the globe's radius, so pins keep their size
        // while the globe grows.
        return base + c * h + (e1 * std::cos(a) + e2 * std::sin(a)) * kPinRadius;
    };
    append(vertices, base);
    for (int k = kPinSegments; k >= 0; --k) {
        append(vertices, circle(k, 0));
    }
    // The second fan runs from the surface point to the raised rim, a cone standing on its tip;
    // the third closes it at the top.
    append(vertices, base);
    for (int k = 0; k <= kPinSegments; ++k) {
        append(vertices, circle(k, kPinHeight));
    }
    append(vertices, base + c * kPinHeight);
    for (int k = kPinSegments; k >= 0; --k) {
        append(vertices, circle(k, kPinHeight));
    }
}

// Writes a centre and then 31 points. Up to d = 1.93 they trace a whole ellipse in the plane of
// both points and the globe's centre; its lower part runs inside the globe. Both inputs must be
// unit vectors: d then goes from 0 to 2, and e falls from 1 to 0 as the points move apart.
bool appendArc(std::vector<float>& vertices, const Vec3& u, const Vec3& s, float radius) {
    const Vec3 chord = s - u;
    const double d = length(chord);
    const Vec3 middle = (u + s) * 0.5F;
    const float e = length(middle);
    if (d == 0 || e == 0) {
        return false;
    }
    const Vec3 m = middle * (1.0F / e);
    // In the default case the ellipse meets both points exactly: angle 0 gives s and half a turn
    // gives u, each d / 2 from the middle of the chord.
    auto k = static_cast<float>(d * 0.5 * radius);
    Vec3 centre = middle;
    Vec3 axisA = chord * static_cast<float>(1.0 / d);
    Vec3 axisB = middle;
    // For far points the ellipse is moved outward and widened, with axisA left at length d. The
    // factors on k make it pass close to both points: at d = 1.9 it crosses their directions at
    // height 0.314, where e is 0.312.
    if (d > 1.83) {
        centre = m * (1.0F - e);
        axisA = chord;
        axisB = centre;
        k *= static_cast<float>((d / e) * 0.076 + 0.315);
    } else if (d > 1.65) {
        centre = m;
        axisA = chord;
        axisB = m;
        k *= static_cast<float>((d - 1) / 3.95 + 0.64);
    }
    append(vertices, centre * radius);
    for (int j = kArcSegments; j >= 0; --j) {
        // Near the antipode d / e grows without bound, so the chord is divided evenly and each
        // point pushed out to 1.1 times the radius. This path is open, from above the user to
        // above the target. Since e is not 0, length(p) is not 0 either.
        if (d > 1.93) {
            const float t = static_cast<float>(j) / kArcSegments;
            const Vec3 p = u * t + s * (1.0F - t);
            append(vertices, p * (1.1F * radius / length(p)));
        } else {
            const auto a = static_cast<float>(2.0 * std::numbers::pi * j / kArcSegments);
            append(vertices, (axisA * std::cos(a) + axisB * std::sin(a)) * k + centre * radius);
        }
    }
    return true;
}

Geometry buildGeometry(float radius, const std::vector<LatLng>& positions, int selected,
                       const std::optional<Vec3>& user) {
    Geometry geometry;
    // An upper bound: there are at most as many clusters as positions, and the arc takes
    // kArcSegments + 2 vertices.
    geometry.vertices.reserve(static_cast<std::size_t>(
        (kSphereVertices + kPinVertices * static_cast<int>(positions.size()) + kArcSegments + 2) *
        kFloatsPerVertex));
    appendSphere(geometry.vertices, radius, geometry.ranges);
    geometry.clusters = clusterIndexes(positions, radius);
    geometry.ranges.pinsFirst = vertexCount(geometry.vertices);
    for (const std::vector<int>& members : geometry.clusters) {
        geometry.centres.push_back(clusterCentre(positions, members));
        // Pins follow the order of clusters and centres, so pin i starts at pinsFirst + i *
        // kPinVertices.
        appendPin(geometry.vertices, geometry.centres.back().unit, radius);
    }
    geometry.ranges.pinsEnd = vertexCount(geometry.vertices);
    geometry.ranges.arcFirst = geometry.ranges.pinsEnd;
    // The selection may name a cluster of the previous pools: no arc then.
    if (selected >= 0 && selected < static_cast<int>(geometry.centres.size()) && user) {
        geometry.ranges.arcBuilt =
            appendArc(geometry.vertices, *user,
                      geometry.centres[static_cast<std::size_t>(selected)].unit, radius);
    }
    // Without an arc this equals arcFirst, leaving an empty range.
    geometry.ranges.arcEnd = vertexCount(geometry.vertices);
    return geometry;
}

}  // namespace globe
