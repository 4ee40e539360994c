// The globe's world picture: its size, its colours and its east-west
// mirroring, which the sphere's texture coordinates expect.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

// The pixel of a location: longitude 0 in the centre column, east toward the
// left edge.
QColor colourAt(const QImage& world, double latitude, double longitude) {
    const int x = static_cast<int>((180.0 - longitude) / 360.0 * world.width());
    const int y = static_cast<int>((90.0 - latitude) / 180.0 * world.height());
    return world.pixelColor(x, y);
}

TEST(WorldPicture, MirroredMapInTheGlobeColours) {
    const QImage world(":/src/3D/_zeltoWorldBig.png");
    ASSERT_EQ(world.size(), QSize(4096, 2048));
    const QColor sea(12, 102, 172);
    const QColor land(148, 193, 28);
    for (int x = 0; x < world.width(); x += 64) {
        ASSERT_EQ(world.pixelColor(x, 0), sea) << x;
    }
    const struct {
        const char* place;
        double latitude;
        double longitude;
        QColor colour;
    } places[] = {
        {"Paris", 48.85, 2.35, land},   {"Sahara", 23, 10, land},
        {"Brazil", -10, -50, land},     {"Australia", -25, 135, land},
        {"mid-Atlantic", 30, -40, sea}, {"mid-Pacific", 0, -150, sea},
    };
    for (const auto& p : places) {
        EXPECT_EQ(colourAt(world, p.latitude, p.longitude), p.colour) << p.place;
    }
    // The ice caps are near white.
    for (const auto& [latitude, longitude] : {std::pair{-85.0, 0.0}, std::pair{75.0, -40.0}}) {
        const QColor ice = colourAt(world, latitude, longitude);
        EXPECT_GT(ice.lightness(), 200) << latitude << "," << longitude;
    }
}

}  // namespace
