// Internal to the peers: the listeners of a peer that serves plain HTTP on
// one port and HTTPS on another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/peers/loopback_listener.h"

namespace zelto_test::peers::detail {

struct PlainAndTlsListeners {
    LoopbackListeners plain;
    LoopbackListeners secure;

    std::uint16_t port(bool tls) const { return tls ? secure.port : plain.port; }
    bool has_ipv6() const { return plain.v6 >= 0; }
    // The sockets for ConnectionThreads::start, -1 where there is none: an
    // accepted connection's listener index of 2 or more is the HTTPS port.
    std::vector<int> sockets() const { return {plain.v4, plain.v6, secure.v4, secure.v6}; }
    static bool is_tls(std::size_t listener) { return listener >= 2; }
};

// Listens for both schemes on 127.0.0.1 and, with `ipv6`, on ::1 too when
// both ports can have it: both schemes answer over ::1 or neither does.
// Throws std::runtime_error ("<peer_name>: cannot listen on 127.0.0.1"),
// having closed what it opened, when either port cannot be had.
PlainAndTlsListeners listen_plain_and_tls(bool ipv6, int backlog, std::string_view peer_name);

}  // namespace zelto_test::peers::detail
