// Web Mercator between degrees and projected metres: round trips, the
// latitude held at the square world's edge, and inputs that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "account/map/qgv.h"

namespace {

// Drives the conversion functions directly, with no map or widget involved. Degrees go through
// geoToProj and come back through projToGeo, but an error made alike in both directions would
// cancel out there. The second test therefore pins absolute positions: a corner of the world, the
// sign of y and the rectangles of two tiles. The last one feeds NaN and infinities in each
// direction, where an ordinary comparison with a limit could let them through.
TEST(MapProjection, RoundTripsAndHoldsLatitudesAtTheWorldsEdge) {
    struct Case {
        double latitude;
        double longitude;
        // Differs from the input where the latitude lies beyond the limit: 1000 comes back as
        // kMaxLatitude, held and not wrapped round.
        double latitudeBack;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {48.8566, 2.3522, 48.8566},
        {-33.8688, 151.2093, -33.8688},
        {85.0511287798, -180.0, 85.0511287798},
        {90.0, 10.0, QGV::kMaxLatitude},
        {-90.0, -10.0, -QGV::kMaxLatitude},
        {1000.0, 0.0, QGV::kMaxLatitude},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        const QPointF proj = QGV::geoToProj(QGV::GeoPos(c.latitude, c.longitude));
        // Mercator's y grows without bound towards the poles, so this must hold at 90 and -90
        // before the way back means anything.
        ASSERT_TRUE(std::isfinite(proj.x()) && std::isfinite(proj.y()));
        const QGV::GeoPos back = QGV::projToGeo(proj);
        EXPECT_NEAR(back.latitude(), c.latitudeBack, 1e-9);
        EXPECT_NEAR(back.longitude(), c.longitude, 1e-9);
    }
}

TEST(MapProjection, NorthIsUpAndTheWorldIsASquare) {
    const double half = QGV::kWorldSize / 2;
    const QPointF northWest = QGV::geoToProj(QGV::GeoPos(90.0, -180.0));
    EXPECT_NEAR(northWest.x(), -half, 1e-3);
    EXPECT_NEAR(northWest.y(), -half, 1e-3);
    // y grows southwards, as on a screen, so ten degrees north is negative.
    EXPECT_LT(QGV::geoToProj(QGV::GeoPos(10.0, 0.0)).y(), 0.0);

    EXPECT_EQ(QGV::tileToProj(QGV::GeoTilePos(0, QPoint(0, 0))),
              QRectF(-half, -half, QGV::kWorldSize, QGV::kWorldSize));
    // Zoom 1 cuts the world into two by two tiles. Tile (1, 1) is the south-east quarter, and its
    // top left is -half + 1 * half = 0 on both axes.
    EXPECT_EQ(QGV::tileToProj(QGV::GeoTilePos(1, QPoint(1, 1))).topLeft(), QPointF(0.0, 0.0));
}

TEST(MapProjection, CoordinatesThatAreNotNumbersReadAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity is not held at an edge as 1000 degrees is: it counts as zero, like NaN.
    const QPointF proj = QGV::geoToProj(QGV::GeoPos(nan, infinity));
    EXPECT_NEAR(proj.x(), 0.0, 1e-6);
    EXPECT_NEAR(proj.y(), 0.0, 1e-6);
    const QGV::GeoPos back = QGV::projToGeo(QPointF(nan, -infinity));
    EXPECT_EQ(back, QGV::GeoPos(0.0, 0.0));
}

}  // namespace
