/*
 * Draws the whole tile pyramid once into a map from request path to PNG bytes, then moves that map
 * into the HTTP peer's handler, which answers by lookup alone.
 */
#include "apps/support/tile_peer.h"

#include <map>

#include "apps/support/test_tiles.h"

namespace zelto_gui_test {

TilePeer::TilePeer() {
    // The PNGs are drawn here, on the test's thread: the peer's threads only
    // copy them.
    std::map<std::string, std::string> tiles;
    // Zoom z is a grid of 2^z by 2^z tiles, so zooms 0 to 3 give 1 + 4 + 16 + 64 = 85 entries.
    for (int zoom = 0; zoom <= kTestTileMaxZoom; ++zoom) {
        for (int y = 0; y < (1 << zoom); ++y) {
            for (int x = 0; x < (1 << zoom); ++x) {
                const QByteArray png = *testTilePng(zoom, x, y);
                // The row comes before the column: zoom 2, x 1, y 3 ends in "2/3/1".
                tiles[std::string(kTestTilePath) + std::to_string(zoom) + "/" + std::to_string(y) +
                      "/" + std::to_string(x)] = png.toStdString();
            }
        }
    }
    peer_.set_handler(
        [tiles = std::move(tiles)](const zelto_test::peers::RecordedRequest& request) {
            const auto found = tiles.find(request.target);
            if (found == tiles.end()) {
                return zelto_test::peers::Reply::status_only(404, "Not Found");
            }
            zelto_test::peers::Reply reply = zelto_test::peers::Reply::ok(found->second);
            reply.headers = {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=86400"}};
            return reply;
        });
}

std::string TilePeer::baseUrl() const {
    std::string url = peer_.url("/");
    // Drops the root path's slash, so a path with its own leading slash can follow.
    url.pop_back();
    return url;
}

}  // namespace zelto_gui_test
