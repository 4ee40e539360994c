// Map tiles for tests and pictures: 256 x 256 PNG tiles of zoom levels 0 to 3
// drawn in code (sea, a graticule every 30 degrees in Web Mercator, the tile's
// border and its "z/y/x" name), served at the tile path the program asks for.
// Only Qt's GUI module is needed, so the shots program draws them too.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace zelto_gui_test {

inline constexpr int kTestTileMaxZoom = 3;
// The path before "<z>/<y>/<x>" in every tile address.
inline constexpr char kTestTilePath[] = "/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/";

QImage drawTestTile(int zoom, int x, int y);
// The PNG of a tile; none outside zoom 0-3 or outside the tile grid.
std::optional<QByteArray> testTilePng(int zoom, int x, int y);
// Writes every tile under `root` + kTestTilePath + "<z>/<y>/<x>", so that the
// file URL of `root` serves as a tile host; false when a file cannot be written.
bool writeTestTiles(const QString& root);

}  // namespace zelto_gui_test
