/*
 * Converts addresses between text and a tagged 16-byte array, leaving the syntax to inet_pton and
 * inet_ntop. Parsing builds its result through the two factories, so the bytes and the kind are
 * set together.
 */
#include "engine/network/socket/ip_address.h"

#include <arpa/inet.h>

#include <algorithm>

#include "engine/network/socket/address_family.h"

namespace utils::network {

IpAddress IpAddress::ipv4(const std::array<std::uint8_t, 4>& address) {
    // The 12 bytes after the address start at 0 and must stay so, because the defaulted equality
    // compares the whole array.
    IpAddress result;
    std::copy(address.begin(), address.end(), result.bytes.begin());
    result.kind = IPv4;
    return result;
}

IpAddress IpAddress::ipv6(const std::array<std::uint8_t, 16>& address) {
    IpAddress result;
    result.bytes = address;
    result.kind = IPv6;
    return result;
}

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
    // inet_pton needs a terminated text.
    const std::string terminated(text);
    std::array<std::uint8_t, 4> v4{};
    if (::inet_pton(AF_INET, terminated.c_str(), v4.data()) == 1) {
        return ipv4(v4);
    }
    std::array<std::uint8_t, 16> v6{};
    if (::inet_pton(AF_INET6, terminated.c_str(), v6.data()) == 1) {
        return ipv6(v6);
    }
    return std::nullopt;
}

AddressFamily IpAddress::family() const {
    return is_ipv4() ? AddressFamily::IPv4 : AddressFamily::IPv6;
}

std::string IpAddress::to_string() const {
    // INET6_ADDRSTRLEN has room for the longest text of either family and its terminator.
    char text[INET6_ADDRSTRLEN] = {};
    ::inet_ntop(is_ipv4() ? AF_INET : AF_INET6, bytes.data(), text, sizeof(text));
    return text;
}

}  // namespace utils::network
