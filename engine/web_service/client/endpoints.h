// Where the web service lives: three built-in endpoints, one per address
// family, all serving the same service under "/ruvoV2":
//
//   Any             https://<ZELTO_WEB_SERVICE_HOST>/ruvoV2       dual stack
//   IPv4            https://<ZELTO_WEB_SERVICE_HOST_IPV4>/ruvoV2  IPv4 only
//   any other       https://<ZELTO_WEB_SERVICE_HOST_IPV6>/ruvoV2  IPv6 only
//
// A client built with an override base URL uses that for every family
// instead (web_service_client.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/network/socket/address_family.h"

namespace web_service {

inline constexpr std::string_view kServicePath = "/ruvoV2";

// The built-in base URL of `family`, without a trailing slash. The hosts are
// settings, read afresh on every call.
std::string built_in_base_url(utils::network::AddressFamily family);

}  // namespace web_service
