// The one place where the engine's own socket values meet the system's:
// address families (AddressFamily) and the socket
// error codes the socket classes compare against (the engine keeps the codes
// 10035 would block, 10036 in progress, 10037 already, 10056 connected).
#pragma once

#include <cstdint>

namespace utils::network {

// An engine address family. Where a family comes from outside it is an IP
// version (address_family_of_ip_version); a value naming none of the three
// counts as IPv6 wherever a family picks a socket, pool or endpoint.
enum class AddressFamily : std::int32_t {
    Any = 0,
    IPv4 = 2,
    IPv6 = 23,
};

// The family of an IP version as records and replies carry it ("ipVersion",
// "IPVersion", a pool's version): 4 IPv4, 6 IPv6, anything else Any.
constexpr AddressFamily address_family_of_ip_version(std::uint32_t ip_version) {
    switch (ip_version) {
        case 4:
            return AddressFamily::IPv4;
        case 6:
            return AddressFamily::IPv6;
        default:
            return AddressFamily::Any;
    }
}

// AF_UNSPEC for Any, AF_INET for IPv4, AF_INET6 for any other value.
int native_family(AddressFamily family);

// The engine family of a native one: IPv4 for AF_INET, IPv6 for AF_INET6,
// else Any.
AddressFamily engine_family(int native);

}  // namespace utils::network

namespace network {

inline constexpr std::int32_t error_would_block = 10035;
inline constexpr std::int32_t error_in_progress = 10036;
inline constexpr std::int32_t error_already = 10037;
inline constexpr std::int32_t error_is_connected = 10056;

// The engine's code of an errno value: EAGAIN/EWOULDBLOCK, EINPROGRESS,
// EALREADY and EISCONN become the four codes above; others stay as they are.
std::int32_t socket_error_code(int errno_value);

// Makes sure a peer that resets a connection never kills the process with
// SIGPIPE (sends also pass MSG_NOSIGNAL). Runs once per process.
void ignore_sigpipe();

}  // namespace network
