// How a netInfo reply lands in the NetworkIp record of its address family,
// and when that counts as a change of the family's provider facts (the event
// 27200 NetworkChangeIpv4 or 27210 NetworkChangeIpv6).
#pragma once

#include <string>

#include "engine/api/network/network_ip_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/web_service/replies/isp_blocks.h"
#include "engine/web_service/replies/net_info_reply.h"

namespace network {

// "ASN" as the record keeps it: the text, a number in decimal, or "" when
// absent.
std::string asn_text(const web_service::Isp& isp);

// True when the reply would change a compared fact of the record: the address
// (both sides normalised, so two spellings of one IPv6 address are equal),
// the AS number, the provider name, the technology or the reverse name. An
// absent member compares as the empty text it is stored as, so a reply that
// never carries "Techno" is not a change every time. Country and comment are
// not compared.
bool isp_differs(const zelto::pimpl::NetworkIp& record, const web_service::Isp& isp);

// Writes the reply into the record (available, address, reverse name, AS
// number, provider, country from "GeoIp", technology, comment) and emits
// `change_event` when isp_differs said so before the write. Ports, local and
// gateway addresses are left alone.
void update_network_ip(zelto::pimpl::NetworkIp& record,
                       const web_service::net_info::Response& reply, event::EventManager& events,
                       event::EventId change_event);

}  // namespace network
