/*
 * Stores a netInfo reply in a family's record and emits an event when a compared fact moved. The
 * comparison and the write share asn_text and the same empty-text defaults, so the same reply a
 * second time finds no difference and emits nothing.
 */
#include "engine/system/netinfo/network_ip_update.h"

#include <fmt/format.h>

#include <variant>

#include "engine/system/netinfo/ip_text.h"

namespace network {

std::string asn_text(const web_service::Isp& isp) {
    if (!isp.asn) {
        return {};
    }
    if (const auto* text = std::get_if<std::string>(&*isp.asn)) {
        return *text;
    }
    return fmt::format("{}", std::get<std::int32_t>(*isp.asn));
}

bool isp_differs(const zelto::pimpl::NetworkIp& record, const web_service::Isp& isp) {
    return normalized_ip(record.address) != normalized_ip(isp.ip) || record.asn != asn_text(isp) ||
           record.ispName != isp.name.value_or("") ||
           record.technology != isp.techno.value_or("") ||
           record.addressReverse != isp.ipReverse.value_or("");
}

void update_network_ip(zelto::pimpl::NetworkIp& record,
                       const web_service::net_info::Response& reply, event::EventManager& events,
                       event::EventId change_event) {
    const web_service::Isp& isp = reply.isp;
    // Taken before the writes below, which make both sides equal.
    const bool changed = isp_differs(record, isp);
    // `available` is not among the compared facts, so turning it on emits nothing by itself.
    record.available = true;
    record.address = isp.ip;
    record.addressReverse = isp.ipReverse.value_or("");
    record.asn = asn_text(isp);
    record.ispName = isp.name.value_or("");
    // A reply without GeoIp empties the country instead of keeping the old one.
    record.ispCountry = reply.geoIp ? reply.geoIp->countryCode : std::string();
    record.comment = isp.comment.value_or("");
    record.technology = isp.techno.value_or("");
    if (changed) {
        events.emit(change_event);
    }
}

}  // namespace network
