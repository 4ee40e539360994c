/*
 * Joins scheme, host and service path into a base URL, with the address family deciding which host
 * setting is read.
 */
#include "engine/web_service/client/endpoints.h"

#include "engine/network/socket/address_family.h"
#include "engine/runtime/settings/settings.h"

namespace web_service {

std::string built_in_base_url(utils::network::AddressFamily family) {
    std::string host;
    if (family == utils::network::AddressFamily::Any) {
        host = settings::web_service_host();
    } else if (family == utils::network::AddressFamily::IPv4) {
        host = settings::web_service_host_ipv4();
    } else {
        host = settings::web_service_host_ipv6();
    }
    // The path is a string_view, which operator+ does not join to a string here, hence the
    // explicit conversion.
    return "https://" + host + std::string(kServicePath);
}

}  // namespace web_service
