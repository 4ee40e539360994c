// The globe's geometry as pure functions: the textured sphere, the grouping
// of pools into clusters, one pin per cluster and the arc from the user's
// location to the selected cluster, all into one vertex array of
// x, y, z, u, v floats.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace globe {

using Vec3 = std::array<float, 3>;

inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr int kNoArc = -2;        // nothing highlighted, no arc
inline constexpr int kNoSelection = -1;  // nothing highlighted, the last arc stays
inline constexpr float kInitialRadius = static_cast<float>(0.3 * 1.1 * 1.1);
inline constexpr float kMinRadius = 0.3F;
inline constexpr float kMaxRadius = 8.0F;
inline constexpr float kPinHeight = 0.03F;
inline constexpr float kPinRadius = 0.01F;
inline constexpr int kArcSegments = 30;
inline constexpr int kFloatsPerVertex = 5;
inline constexpr int kSphereVertices = 3062;
inline constexpr int kPinVertices = 36;
inline constexpr int kStripVertices = 102;

// Where each part lies in the vertex array, in vertices.
struct Ranges {
    int northFanFirst = 0;
    int northFanEnd = 0;  // also the south fan's first
    int southFanEnd = 0;  // also the strips' first
    int stripsEnd = 0;
    int pinsFirst = 0;
    int pinsEnd = 0;
    int arcFirst = 0;
    int arcEnd = 0;
    bool arcBuilt = false;
};

struct LatLng {
    double latitude = 0;
    double longitude = 0;
};

struct ClusterCentre {
    float latitude = 0;
    float longitude = 0;
    Vec3 unit{};
};

// Unit vector of a location in degrees: north is +y, (0, 0) is -x.
Vec3 unitVector(float latitude, float longitude);
float distance(const Vec3& a, const Vec3& b);

// Greedy grouping in list order: each cluster is seeded by the first pool
// left and takes every later pool within 1/radius degrees of the seed
// (plain latitude/longitude, no wrap at the antimeridian). Returns indexes
// into `positions`.
std::vector<std::vector<int>> clusterIndexes(const std::vector<LatLng>& positions, float radius);
ClusterCentre clusterCentre(const std::vector<LatLng>& positions, const std::vector<int>& members);

void appendSphere(std::vector<float>& vertices, float radius, Ranges& ranges);
void appendPin(std::vector<float>& vertices, const Vec3& centre, float radius);
// Appends nothing and returns false when the two points coincide or are
// exactly opposite: no plane holds the arc then.
bool appendArc(std::vector<float>& vertices, const Vec3& user, const Vec3& target, float radius);

// Everything one rebuild produces.
struct Geometry {
    std::vector<float> vertices;
    Ranges ranges;
    std::vector<std::vector<int>> clusters;
    std::vector<ClusterCentre> centres;
};

// selected: index into the clusters found now, or negative for no arc;
// user: the user's location, none when the engine has none (no arc then).
Geometry buildGeometry(float radius, const std::vector<LatLng>& positions, int selected,
                       const std::optional<Vec3>& user);

}  // namespace globe
