// A listening TCP socket on the loopback address of one family, shared by the
// local peers.
#pragma once

#include <cstdint>

namespace zelto_test::peers {

// Listens on 127.0.0.1 (AF_INET) or ::1 (AF_INET6, IPv6 only) on `port` or,
// when it is 0, on an ephemeral port (written back). -1 when that fails.
int listen_on_loopback(int family, std::uint16_t& port, int backlog);

}  // namespace zelto_test::peers
