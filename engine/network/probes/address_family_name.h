// utils::network::address_family_name: the log text of an engine address
// family.
#pragma once

#include <string_view>

#include "engine/network/socket/address_family.h"

namespace utils::network {

// Any "unspecified", IPv4 "ipv4", any other value "ipv6".
std::string_view address_family_name(AddressFamily family);

}  // namespace utils::network
