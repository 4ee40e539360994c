/*
 * Opens a plain and a TLS listener pair, treating IPv4 as required and IPv6 as all or nothing.
 */
#include "support/peers/plain_and_tls_listeners.h"

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace zelto_test::peers::detail {

PlainAndTlsListeners listen_plain_and_tls(bool ipv6, int backlog, std::string_view peer_name) {
    PlainAndTlsListeners listeners{listen_on_loopbacks(ipv6, backlog),
                                   listen_on_loopbacks(ipv6, backlog)};
    if (listeners.plain.v4 < 0 || listeners.secure.v4 < 0) {
        for (const int fd : listeners.sockets()) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        throw std::runtime_error(std::string(peer_name) + ": cannot listen on 127.0.0.1");
    }
    // has_ipv6() looks at the plain socket alone, so both must agree: with plain.v6 = 7 and
    // secure.v6 = -1, 7 is closed and both end as -1, which keeps sockets() from handing out a
    // closed descriptor.
    if (listeners.plain.v6 < 0 || listeners.secure.v6 < 0) {
        for (int* fd : {&listeners.plain.v6, &listeners.secure.v6}) {
            if (*fd >= 0) {
                ::close(std::exchange(*fd, -1));
            }
        }
    }
    return listeners;
}

}  // namespace zelto_test::peers::detail
