/*
 * Checks a reply's address against the record of its own family, both in parsed text form, so a
 * different spelling alone is not a change.
 */
#include "engine/system/netinfo/ip_change_check.h"

#include <string>

#include "engine/network/socket/ip_address.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/netinfo/ip_text.h"

namespace network {

bool check_ip_change(const zelto::pimpl::Network& network, std::string_view ip,
                     const std::function<void()>& on_change) {
    const auto address = utils::network::IpAddress::parse(ip);
    if (!address) {
        logging::loggers::step()->error("failed to parse IP {}", ip);
        // Text that does not parse returns true before any record is read, and `on_change` is not
        // called.
        return true;
    }
    const auto& record = address->is_ipv4() ? network.ipV4 : network.ipV6;
    const std::string reported = address->to_string();
    if (record && !record->address.empty() && normalized_ip(record->address) == reported) {
        return false;
    }
    // The log shows the stored spelling, not the normalised one that was compared.
    const std::string known = record && !record->address.empty() ? record->address : "none";
    logging::loggers::step()->info("IP changed, current: {}, ws: {}", known, reported);
    if (on_change) {
        on_change();
    }
    return true;
}

}  // namespace network
