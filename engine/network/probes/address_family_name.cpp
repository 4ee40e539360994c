/*
 * Picks a fixed literal for each address family, so the returned view stays valid for the whole
 * run.
 */
#include "engine/network/probes/address_family_name.h"

namespace utils::network {

std::string_view address_family_name(AddressFamily family) {
    switch (family) {
        case AddressFamily::Any:
            return "unspecified";
        case AddressFamily::IPv4:
            return "ipv4";
        default:
            return "ipv6";
    }
}

}  // namespace utils::network
