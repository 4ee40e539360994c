#include "engine/network/probes/address_family_name.h"

#include "engine/network/socket/address_family.h"

namespace utils::network {

std::string_view address_family_name(std::int32_t family) {
    switch (family) {
        case family_any:
            return "unspecified";
        case family_ipv4:
            return "ipv4";
        default:
            return "ipv6";
    }
}

}  // namespace utils::network
