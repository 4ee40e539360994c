// TilePeer: the test tiles (test_tiles.h) over HTTP on loopback. Every tile of
// zoom 0 to 3 answers 200 with its PNG (cacheable for a day); anything else
// 404. It records each request with its headers. Point the program at it with
// ZELTO_MAP_TILE_URL = baseUrl().
#pragma once

#include <string>

#include "support/peers/http_peer.h"

namespace zelto_gui_test {

class TilePeer {
public:
    TilePeer();

    // "http://127.0.0.1:<port>", no trailing slash.
    std::string baseUrl() const;
    zelto_test::peers::HttpPeer& http() { return peer_; }

private:
    zelto_test::peers::HttpPeer peer_;
};

}  // namespace zelto_gui_test
