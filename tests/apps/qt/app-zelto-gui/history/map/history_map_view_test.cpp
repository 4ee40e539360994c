// The rectangles the history map asks its camera for: fitting every result
// (margins, the closest and widest views, the edges of the world) and the
// view around an opened result at the camera's zoom.
#include "history/history_map_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using QGV::GeoPos;

// Edges in degrees. The order south, west, north, east matters, as the tables fill the struct by
// position.
struct Bounds {
    double south;
    double west;
    double north;
    double east;
};

// The small tolerance absorbs rounding in sums such as 48.85 - 0.00144; an exact comparison could
// fail on the last bit.
void expectBounds(const QGV::GeoRect& view, const Bounds& expected) {
    EXPECT_NEAR(view.latBottom(), expected.south, 1e-9);
    EXPECT_NEAR(view.lonLeft(), expected.west, 1e-9);
    EXPECT_NEAR(view.latTop(), expected.north, 1e-9);
    EXPECT_NEAR(view.lonRight(), expected.east, 1e-9);
}

TEST(HistoryMapView, FittingEveryResultKeepsTheViewWithinTheWorld) {
    struct Case {
        const char* name;
        std::vector<GeoPos> positions;
        Bounds expected;
    };
    // Heights grow by 1.2 and widths by 1.1: 10 to 20 north gives 12 around 15, so 9 to 21. A view
    // past an edge is moved, not cut: 85 to 89 grows to 84.6 to 89.4 and shifts by 0.4 to 84.2 to
    // 89.
    const Case cases[] = {
        {"none: the widest view", {}, {-40.8664, -90.9617, 40.8664, 90.9617}},
        {"one: the closest view around it",
         {{48.85, 2.35}},
         {48.85 - 0.00144, 2.35 - 0.001287, 48.85 + 0.00144, 2.35 + 0.001287}},
        {"a fifth more height, a tenth more width",
         {{10, 20}, {20, 40}},
         {15 - 6, 30 - 11, 15 + 6, 30 + 11}},
        {"near the pole, still inside", {{80, 0}, {85, 0}}, {79.5, -0.001287, 85.5, 0.001287}},
        {"beyond 89 north, moved south", {{85, 0}, {89, 0}}, {84.2, -0.001287, 89, 0.001287}},
        {"beyond 89 south, moved north", {{-89, 0}, {-85, 0}}, {-89, -0.001287, -84.2, 0.001287}},
        {"near the date line, inside", {{0, 170}, {0, 178}}, {-0.00144, 169.6, 0.00144, 178.4}},
        {"beyond 179 east, moved west",
         {{0, 175}, {0, 179.5}},
         {-0.00144, 176.525 - 2.475, 0.00144, 179}},
        {"wider than the widest view",
         {{-70, -170}, {70, 170}},
         {-40.8664, -90.9617, 40.8664, 90.9617}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBounds(history::fitView(c.positions), c.expected);
    }
}

TEST(HistoryMapView, TheViewAroundAResultFollowsTheCameraZoom) {
    const double minScale = history::kMapMinScale;
    const GeoPos paris(48.85, 2.35);
    // At the smallest scale, and twice as close.
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        // The division is done in float on purpose: its rounding is larger than the 1e-9
        // tolerance, so a double would not match. At zoom 1 the factor is about 0.614, half a
        // height of about 25.09 degrees; zoom 2 halves both.
        const double factor = static_cast<float>(1 / zoom) / 1.6288165F;
        expectBounds(history::entryView(paris, minScale, minScale * zoom),
                     {48.85 - factor * 40.8664, 2.35 - factor * 90.9617, 48.85 + factor * 40.8664,
                      2.35 + factor * 90.9617});
    }
}

}  // namespace
