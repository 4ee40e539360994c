// Listening TCP sockets on the loopback addresses, shared by the local peers.
#pragma once

#include <cstdint>

namespace zelto_test::peers {

// Listens on 127.0.0.1 (AF_INET) or ::1 (AF_INET6, IPv6 only) on `port` or,
// when it is 0, on an ephemeral port (written back). -1 when that fails.
int listen_on_loopback(int family, std::uint16_t& port, int backlog);

// The listeners of one port: 127.0.0.1 and, when possible, ::1.
struct LoopbackListeners {
    int v4 = -1;  // -1: no listener at all
    int v6 = -1;  // -1: none on ::1
    std::uint16_t port = 0;
};

// Listens on an ephemeral port of 127.0.0.1 and, when `ipv6`, on the same
// port of ::1, so that a name with A and AAAA answers reaches the peer
// whichever address the client picks. A few ports are tried for one that is
// free on ::1 too; when none is, the last one serves 127.0.0.1 alone. A
// `port` other than 0 is the only one tried.
LoopbackListeners listen_on_loopbacks(bool ipv6, int backlog, std::uint16_t port = 0);

}  // namespace zelto_test::peers
