// Loopback endpoints for tests that probe ports: TLS peer options and a port
// that refuses connections.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include "support/peers/http_peer.h"
#include "support/peers/loopback_listener.h"

namespace zelto_test::peers {

inline HttpPeerOptions tls_options() {
    HttpPeerOptions options;
    options.tls = true;
    return options;
}

// A loopback port that refuses: bound once, then let go.
inline std::uint16_t closed_port() {
    std::uint16_t port = 0;
    const int socket = listen_on_loopback(AF_INET, port, 1);
    EXPECT_GE(socket, 0);
    ::close(socket);
    return port;
}

}  // namespace zelto_test::peers
