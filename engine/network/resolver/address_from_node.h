// utils::network::address_from_node: the one conversion from a node of a
// c-ares answer to the engine's address value.
#pragma once

#include <optional>

#include "engine/network/socket/ip_address.h"

struct ares_addrinfo_node;

namespace utils::network {

// An IPv4 node gives its 4 address bytes (kind IPv4), an IPv6 node its 16
// bytes (kind IPv6); any other family, or a node without an address, none.
std::optional<IpAddress> address_from_node(const ares_addrinfo_node& node);

}  // namespace utils::network
