// utils::network::address_family_name: the log text of an engine address
// family value.
#pragma once

#include <cstdint>
#include <string_view>

namespace utils::network {

// 0 "unspecified", 2 "ipv4", any other value "ipv6".
std::string_view address_family_name(std::int32_t family);

}  // namespace utils::network
