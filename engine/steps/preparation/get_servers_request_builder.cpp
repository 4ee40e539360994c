/*
 * Builds the getServers request from the engine data and the test configuration, changing neither.
 * Three conversions can end the call early (platform, test type, fixed protocol); they come before
 * most fields are filled, and the first failure is returned as text. The remaining fields are
 * copied from the device, network, user and speed settings, and the IP version picked for the pool
 * decides whose opened ports are sent.
 */
#include "engine/steps/preparation/get_servers_request_builder.h"

#include <utility>

#include "engine/web_service/builders/request_values.h"
#include "engine/web_service/messages/code_maps.h"

namespace test_manager::step {

namespace {

// A null `ip` gives an empty list, so the result of usable_ip() can be passed in unchecked.
std::vector<std::string> opened_ports(const zelto::pimpl::NetworkIp* ip) {
    std::vector<std::string> ports;
    if (ip != nullptr) {
        for (const std::uint16_t port : ip->openedPorts) {
            ports.push_back(std::to_string(port));
        }
    }
    return ports;
}

}  // namespace

std::expected<web_service::get_servers::Request, std::string> make_get_servers_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config, bool dont_send_result) {
    namespace builders = web_service::builders;
    const auto platform = builders::platform_value(data);
    if (!platform) {
        return std::unexpected(platform.error());
    }
    const auto test_type = builders::test_type_value(config.type.value);
    if (!test_type) {
        return std::unexpected(test_type.error());
    }
    const auto& speed = config.speed;

    web_service::get_servers::Request request;
    // The automatic flag wins over a stored value: automatic with 12 stored sends 0, fixed with 12
    // sends 12.
    request.poolId = speed.poolId.automatic ? 0 : speed.poolId.value;
    if (!speed.protocol.automatic) {
        const auto protocol = web_service::speed_protocol_from_code(speed.protocol.value);
        if (!protocol) {
            return std::unexpected(std::string("Invalid protocol type"));
        }
        request.testMode = *protocol;
    }

    // The automatic flag plays no part here, only the value: 0 with a default stack of 6 selects
    // the IPv6 ports. A result other than 4 or 6 sends an empty list.
    const std::uint8_t ip_version =
        speed.poolIpVersion.value != 0 ? speed.poolIpVersion.value : data.network.ipDefaultStack;
    if (ip_version == 6) {
        request.availableTcpPorts = opened_ports(builders::usable_ip(data.network.ipV6));
    } else if (ip_version == 4) {
        request.availableTcpPorts = opened_ports(builders::usable_ip(data.network.ipV4));
    } else {
        request.availableTcpPorts = std::vector<std::string>();
    }

    request.appPlatform = *platform;
    request.appVersion = data.info.app.appVersion;
    request.hwBrand = data.device.systemBrand;
    request.hwModel = data.device.systemModel;
    request.networkType = builders::network_type_value(data.network);
    request.networkMode = "";
    request.uuid = data.device.uuid;
    request.userIdentity = data.userIdentity;
    request.userCredential = data.userCredential;

    // One location is used as a whole, so latitude and longitude never come from different
    // sources. With neither present, the request keeps its defaults.
    const auto& location = data.locationUser ? data.locationUser : data.location;
    if (location) {
        request.locationLat = location->latitude;
        request.locationLng = location->longitude;
    }

    if (config.type.value == zelto::TestType::SpeedDownloadFile) {
        request.fileSize = speed.download.fileSize.value;
        request.fileType = speed.download.fileType.value;
    } else {
        request.fileSize = speed.upload.fileSize.value;
        request.fileType = speed.upload.fileType.value;
    }
    request.testType = *test_type;
    request.cpuCores = data.device.cpuCores;
    request.scenarioMetadata = data.info.scenarioMetadata;
    request.testMetadata = config.metadata.value;
    // Both families' addresses are sent when usable, whichever version supplied the ports above.
    if (const auto* ipv4 = builders::usable_ip(data.network.ipV4)) {
        request.ipv4Address = ipv4->address;
    }
    if (const auto* ipv6 = builders::usable_ip(data.network.ipV6)) {
        request.ipv6Address = ipv6->address;
    }
    request.dontSendResult = dont_send_result;
    return request;
}

}  // namespace test_manager::step
