/*
 * Maps the engine's raw texts and codes to the values that requests carry. What has no mapping is
 * handled in different ways: platform and test type return an error text, the network type falls
 * back to Ethernet, and an unusable address becomes null.
 */
#include "engine/web_service/builders/request_values.h"

#include "engine/web_service/messages/code_maps.h"

namespace web_service::builders {

std::expected<Platform, std::string> platform_value(const core::EngineData& data) {
    if (const auto platform = platform_from_name(data.info.app.appPlatform)) {
        return *platform;
    }
    return std::unexpected(std::string("Invalid platform type"));
}

NetworkType network_type_value(const zelto::pimpl::Network& network) {
    return network_type_from_code(network.type).value_or(NetworkType::Ethernet);
}

std::expected<TestType, std::string> test_type_value(zelto::TestType type) {
    if (const auto value = test_type_from_code(type)) {
        return *value;
    }
    return std::unexpected(std::string("Invalid test type"));
}

// The pointer leads into the caller's optional and is no copy, so it is valid only while that
// optional lives and keeps its value.
const zelto::pimpl::NetworkIp* usable_ip(const std::optional<zelto::pimpl::NetworkIp>& ip) {
    return ip && ip->available ? &*ip : nullptr;
}

}  // namespace web_service::builders
