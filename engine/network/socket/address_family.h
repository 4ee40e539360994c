// The one place where the engine's own socket values meet the system's:
// address families (engine values 0 any, 2 IPv4, 23 IPv6) and the socket
// error codes the socket classes compare against (the engine keeps the codes
// 10035 would block, 10036 in progress, 10037 already, 10056 connected).
#pragma once

#include <cstdint>

namespace utils::network {

inline constexpr std::int32_t family_any = 0;
inline constexpr std::int32_t family_ipv4 = 2;
inline constexpr std::int32_t family_ipv6 = 23;

// AF_UNSPEC for 0, AF_INET for 2, AF_INET6 for any other value.
int native_family(std::int32_t family);

// The engine family of a native one: 2 for AF_INET, 23 for AF_INET6, else 0.
std::int32_t engine_family(int native);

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
