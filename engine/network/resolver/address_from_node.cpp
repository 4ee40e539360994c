/*
 * Copies the raw address bytes out of a resolver node, choosing the layout by family and refusing
 * nodes too short for it.
 */
#include "engine/network/resolver/address_from_node.h"

#include <ares.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace utils::network {

std::optional<IpAddress> address_from_node(const ares_addrinfo_node& node) {
    if (node.ai_addr == nullptr) {
        return std::nullopt;
    }
    // The length test must precede the cast: a shorter buffer would be read past its end.
    if (node.ai_family == AF_INET && node.ai_addrlen >= sizeof(sockaddr_in)) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(node.ai_addr);
        std::array<std::uint8_t, 4> bytes{};
        // The address is already in network order, so copying byte by byte keeps the written order
        // on any host.
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&v4->sin_addr);
        std::copy(raw, raw + bytes.size(), bytes.begin());
        return IpAddress::ipv4(bytes);
    }
    if (node.ai_family == AF_INET6 && node.ai_addrlen >= sizeof(sockaddr_in6)) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(node.ai_addr);
        std::array<std::uint8_t, 16> bytes{};
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&v6->sin6_addr);
        std::copy(raw, raw + bytes.size(), bytes.begin());
        return IpAddress::ipv6(bytes);
    }
    return std::nullopt;
}

}  // namespace utils::network
