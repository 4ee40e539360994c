// The location page's arithmetic: the view around the active point and the
// coordinates as the settings keep them.
#include "account/location/coos_view.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationView, CentresTheActivePointWithTheOtherInSight) {
    struct Case {
        QGV::GeoPos automaticPoint;
        QGV::GeoPos userPoint;
        bool automatic;
        QGV::GeoPos centre;
        double latitudeHalf;
        double longitudeHalf;
    };
    const Case cases[] = {
        // The same point: no span at all, which the map turns into its closest view.
        {{48.85, 2.35}, {48.85, 2.35}, true, {48.85, 2.35}, 0.0, 0.0},
        {{48.0, 2.0}, {50.0, 7.0}, true, {48.0, 2.0}, 2.2, 5.5},
        {{48.0, 2.0}, {50.0, 7.0}, false, {50.0, 7.0}, 2.2, 5.5},
        // Longitudes 41 degrees or more apart: the half-span stops at 45.
        {{0.0, 0.0}, {10.0, 41.0}, false, {10.0, 41.0}, 11.0, 45.0},
        {{0.0, -170.0}, {-60.0, 170.0}, true, {0.0, -170.0}, 66.0, 45.0},
    };
    for (const Case& c : cases) {
        const QGV::GeoRect view = location::viewAround(c.automaticPoint, c.userPoint, c.automatic);
        EXPECT_NEAR(view.center().latitude(), c.centre.latitude(), 1e-9);
        EXPECT_NEAR(view.center().longitude(), c.centre.longitude(), 1e-9);
        EXPECT_NEAR((view.latTop() - view.latBottom()) / 2, c.latitudeHalf, 1e-9);
        EXPECT_NEAR((view.lonRight() - view.lonLeft()) / 2, c.longitudeHalf, 1e-9);
    }
}

TEST(LocationView, StoredCoordinatesKeepSixSignificantDigits) {
    EXPECT_EQ(location::storedCoordinate(48.856613), "48.8566");
    EXPECT_EQ(location::storedCoordinate(2.3522219), "2.35222");
    EXPECT_EQ(location::storedCoordinate(-122.419416), "-122.419");
    EXPECT_EQ(location::storedCoordinate(0.0), "0");

    EXPECT_DOUBLE_EQ(location::readCoordinate("48.8566"), 48.8566);
    EXPECT_DOUBLE_EQ(location::readCoordinate(""), 0.0);
    EXPECT_DOUBLE_EQ(location::readCoordinate("north"), 0.0);
    EXPECT_DOUBLE_EQ(location::readCoordinate("nan"), 0.0);
}

}  // namespace
