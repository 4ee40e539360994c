/*
 * Two overloads build the pool request: the first fills the whole record, the second calls it and
 * then adds the chosen identifiers. Which address families are usable is worked out once and
 * decides both the family flags and the source of the port list.
 */
#include "engine/web_service/builders/pool_list_builder.h"

#include <utility>

#include "engine/web_service/builders/request_values.h"
#include "engine/web_service/messages/code_maps.h"

namespace web_service::builders {

namespace {

// Writes the ports in decimal, keeping their stored order and any duplicates: 80 and 443 become
// "80" and "443". Null gives an empty list, so the result of usable_ip can be passed without a
// test.
std::vector<std::string> port_texts(const zelto::pimpl::NetworkIp* ip) {
    std::vector<std::string> ports;
    if (ip == nullptr) {
        return ports;
    }
    ports.reserve(ip->openedPorts.size());
    for (const auto port : ip->openedPorts) {
        ports.push_back(std::to_string(port));
    }
    return ports;
}

}  // namespace

std::expected<get_pool_list::Request, std::string> make_pool_list_request(
    const core::EngineData& data, std::optional<zelto::ProtocolType> protocol, bool ids_only) {
    const auto platform = platform_value(data);
    if (!platform) {
        return std::unexpected(platform.error());
    }
    const auto* ipv4 = usable_ip(data.network.ipV4);
    const auto* ipv6 = usable_ip(data.network.ipV6);

    get_pool_list::Request request;
    request.appPlatform = *platform;
    request.IPv4 = ipv4 != nullptr;
    request.IPv6 = ipv6 != nullptr;
    if (protocol) {
        request.testMode = speed_protocol_from_code(*protocol);
        // Without this test, a given protocol that has no word would leave the member empty, which
        // reads the same as no protocol given and would ask for pools of every protocol.
        if (!request.testMode) {
            return std::unexpected(std::string("Invalid protocol type"));
        }
    }
    request.availableTcpPorts = port_texts(ipv4 != nullptr ? ipv4 : ipv6);
    request.uuid = data.device.uuid;
    request.userIdentity = data.userIdentity;
    request.userCredential = data.userCredential;
    request.idsOnly = ids_only;
    return request;
}

std::expected<get_pool_list::Request, std::string> make_pool_list_request(
    const core::EngineData& data, std::optional<zelto::ProtocolType> protocol,
    std::vector<std::uint32_t> pool_ids) {
    // The bool argument selects the overload above, so this call does not recurse.
    auto request = make_pool_list_request(data, protocol, false);
    if (request) {
        request->poolIds = std::move(pool_ids);
    }
    return request;
}

}  // namespace web_service::builders
