/*
 * Parses an address and prints it back, so equal addresses compare equal as plain strings.
 */
#include "engine/system/netinfo/ip_text.h"

#include "engine/network/socket/ip_address.h"

namespace network {

std::string normalized_ip(std::string_view text) {
    if (const auto address = utils::network::IpAddress::parse(text)) {
        return address->to_string();
    }
    return std::string(text);
}

}  // namespace network
