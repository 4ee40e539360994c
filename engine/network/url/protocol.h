// Mapping between URL schemes and the speed test's transfer protocol.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/api/protocol_type.h"

namespace network {

// "http" 4003, "https" 4004, "ws" 4001, "wss" 4002; exact and case-sensitive
// ("HTTP" gives nothing). Any other scheme gives nothing.
std::optional<zelto::ProtocolType> protocolFromScheme(std::string_view scheme);

// The default port of a scheme: 80 for "http" and "ws", 443 for "https" and
// "wss"; nothing for any other scheme. Case-sensitive like protocolFromScheme.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace network

namespace test_manager {

// True for Wss and Https; false for None, Ws, Http and any other value.
bool is_secure_protocol(zelto::ProtocolType protocol);

}  // namespace test_manager
