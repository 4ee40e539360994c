#include "support/peers/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelto_test::peers {

int listen_on_loopback(int family, std::uint16_t& port, int backlog) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // Set before the bind, where it lets a fixed port be taken again while old connections linger
    // in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v4->sin_port = htons(port);
        length = sizeof(sockaddr_in);
    } else {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof(one));
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    // getsockname has replaced `address` with the bound one, so a request for port 0 yields the
    // number the system chose.
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return fd;
}

LoopbackListeners listen_on_loopbacks(bool ipv6, int backlog, std::uint16_t port) {
    LoopbackListeners listeners;
    for (int attempt = 0; attempt < (port == 0 ? 20 : 1); ++attempt) {
        // The previous round's socket is closed only here, once another round has begun, so after
        // the last failed attempt it stays open to serve IPv4 alone.
        if (listeners.v4 >= 0) {
            ::close(listeners.v4);
        }
        // The previous round wrote its number into this field; setting it back to 0 asks for a new
        // one.
        listeners.port = port;
        listeners.v4 = listen_on_loopback(AF_INET, listeners.port, backlog);
        if (listeners.v4 < 0 || !ipv6) {
            break;
        }
        // A copy, because the call writes to its port argument.
        std::uint16_t port_v6 = listeners.port;
        listeners.v6 = listen_on_loopback(AF_INET6, port_v6, backlog);
        if (listeners.v6 >= 0) {
            break;
        }
    }
    return listeners;
}

}  // namespace zelto_test::peers
