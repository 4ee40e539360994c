/*
 * Decides whether a local address is the one the routing table would pick, with one overload per
 * address family. Each overload builds a numeric target from the settings and passes it to
 * route_source, which opens, connects and queries a short-lived socket. A failure at any step ends
 * in false, so callers cannot tell a differing address from a missing route.
 */
#include "engine/network/probes/local_route_probe.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/runtime/settings/settings.h"

namespace detection::network::common {

namespace {

// Closes the probe socket on every path.
class ProbeSocket {
public:
    explicit ProbeSocket(int family) : fd_(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
    ProbeSocket(const ProbeSocket&) = delete;
    ProbeSocket& operator=(const ProbeSocket&) = delete;
    ~ProbeSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// The source address the system picks for `target`, in a 128-byte buffer.
std::optional<sockaddr_storage> route_source(const sockaddr* target, socklen_t target_length) {
    ProbeSocket probe(target->sa_family);
    // The descriptor is tested first, so connect never runs on -1; with no route to the target,
    // connect itself fails.
    if (probe.fd() < 0 || ::connect(probe.fd(), target, target_length) != 0) {
        return std::nullopt;
    }
    sockaddr_storage source{};
    // getsockname reads this as the buffer's capacity and overwrites it with the address length,
    // so it must be set beforehand.
    socklen_t length = sizeof(source);
    if (::getsockname(probe.fd(), reinterpret_cast<sockaddr*>(&source), &length) != 0) {
        return std::nullopt;
    }
    return source;
}

}  // namespace

bool is_available(const sockaddr_in& local) {
    const auto port = settings::route_probe_port();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (!port ||
        ::inet_pton(AF_INET, settings::route_probe_ipv4().c_str(), &target.sin_addr) != 1) {
        return false;
    }
    // Socket addresses hold the port in network byte order: 53 is stored as the bytes 0 and 53.
    target.sin_port = htons(*port);
    const auto source = route_source(reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    if (!source) {
        return false;
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(*source);
    return std::memcmp(&v4.sin_addr, &local.sin_addr, sizeof(in_addr)) == 0;
}

bool is_available(const sockaddr_in6& local) {
    const auto port = settings::route_probe_port();
    sockaddr_in6 target{};
    target.sin6_family = AF_INET6;
    // The port is tested first, so it is dereferenced below only when set.
    if (!port ||
        ::inet_pton(AF_INET6, settings::route_probe_ipv6().c_str(), &target.sin6_addr) != 1) {
        return false;
    }
    target.sin6_port = htons(*port);
    const auto source = route_source(reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    if (!source) {
        return false;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(*source);
    return std::memcmp(&v6.sin6_addr, &local.sin6_addr, sizeof(in6_addr)) == 0;
}

}  // namespace detection::network::common
