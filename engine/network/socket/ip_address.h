// utils::network::IpAddress: one IPv4 or IPv6 address in network byte order,
// the value that socket options carry once a host is resolved.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/network/socket/address_family.h"

namespace utils::network {

struct IpAddress {
    enum Kind : std::uint8_t { IPv4 = 0, IPv6 = 1 };

    // An IPv4 address uses the first 4 bytes; the rest stay 0.
    std::array<std::uint8_t, 16> bytes{};
    std::uint8_t kind = IPv4;

    static IpAddress ipv4(const std::array<std::uint8_t, 4>& address);
    static IpAddress ipv6(const std::array<std::uint8_t, 16>& address);
    // A dotted IPv4 or an IPv6 literal (without brackets); none for anything else.
    static std::optional<IpAddress> parse(std::string_view text);

    bool is_ipv4() const { return kind == IPv4; }
    // IPv4 or IPv6.
    AddressFamily family() const;
    // "127.0.0.1", "::1".
    std::string to_string() const;

    friend bool operator==(const IpAddress&, const IpAddress&) = default;
};

}  // namespace utils::network
