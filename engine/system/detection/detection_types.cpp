/*
 * Folds two usability flags into one optional family, the form in which a scan reports both the
 * machine's and the current interface's families.
 */
#include "engine/system/detection/detection_types.h"

#include "engine/network/socket/address_family.h"

namespace detection::network {

IpFamilies familiesFromFlags(bool ipv4Usable, bool ipv6Usable) {
    if (ipv4Usable && ipv6Usable) {
        return utils::network::AddressFamily::Any;
    }
    if (ipv4Usable) {
        return utils::network::AddressFamily::IPv4;
    }
    if (ipv6Usable) {
        return utils::network::AddressFamily::IPv6;
    }
    return std::nullopt;
}

}  // namespace detection::network
