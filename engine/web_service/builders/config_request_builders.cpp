/*
 * Both public builders make an empty record of their own type and pass it to one shared template,
 * which fills the members the two records have in common. The template looks up the values that
 * can fail first, so an error leaves the record untouched, and the builder moves the error text on
 * to its caller unchanged. After a successful fill, each builder adds what belongs to its own
 * record only. Engine data and configuration are only read.
 */
#include "engine/web_service/builders/config_request_builders.h"

#include <algorithm>
#include <utility>

#include "engine/web_service/builders/request_values.h"
#include "engine/web_service/messages/code_maps.h"

namespace web_service::builders {

namespace {

// The members both configuration requests fill alike (their records differ in
// which of them are optional). Fails before writing anything.
template <class Request>
std::expected<void, std::string> fill_common(Request& request, const core::EngineData& data,
                                             const zelto::pimpl::TestConfig& config,
                                             bool dont_send_result) {
    const auto platform = platform_value(data);
    if (!platform) {
        return std::unexpected(platform.error());
    }
    const auto test_type = test_type_value(config.type.value);
    if (!test_type) {
        return std::unexpected(test_type.error());
    }
    // Plain assignment serves both record types: where a member is optional, assigning makes it
    // present, even when the assigned text is empty.
    request.appPlatform = *platform;
    request.appVersion = data.info.app.appVersion;
    request.hwBrand = data.device.systemBrand;
    request.hwModel = data.device.systemModel;
    request.networkType = network_type_value(data.network);
    request.networkMode = "";
    request.uuid = data.device.uuid;
    request.userIdentity = data.userIdentity;
    request.userCredential = data.userCredential;
    request.scenarioMetadata = data.info.scenarioMetadata;
    request.testMetadata = config.metadata.value;
    // A family without a usable address skips the assignment, so its member keeps the state the
    // new record gave it. The two families are tested separately, so the record may carry both
    // addresses, one or neither.
    if (const auto* ipv4 = usable_ip(data.network.ipV4)) {
        request.ipv4Address = ipv4->address;
    }
    if (const auto* ipv6 = usable_ip(data.network.ipV6)) {
        request.ipv6Address = ipv6->address;
    }
    request.testType = *test_type;
    request.dontSendResult = dont_send_result;
    return {};
}

}  // namespace

std::expected<get_browse_config::Request, std::string> make_browse_config_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config, bool dont_send_result) {
    get_browse_config::Request request;
    if (auto filled = fill_common(request, data, config, dont_send_result); !filled) {
        return std::unexpected(std::move(filled.error()));
    }
    request.mobileApn = "";
    return request;
}

std::expected<get_stream_config::Request, std::string> make_stream_config_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config, bool dont_send_result) {
    get_stream_config::Request request;
    if (auto filled = fill_common(request, data, config, dont_send_result); !filled) {
        return std::unexpected(std::move(filled.error()));
    }
    const auto& stream = config.stream;
    // While the Auto flag is set, the configured value is not read and the member stays as
    // constructed. With the flag clear, the lookup result is assigned as it is, so a code without
    // a word does not fail the request.
    if (!stream.provider.automatic) {
        request.provider = stream_provider_from_code(stream.provider.value);
    }
    if (!stream.code.automatic) {
        request.code = stream.code.value;
    }
    const auto& resolutions = stream.resolutions.value;
    // max_element returns the end iterator for an empty list, which must not be dereferenced, so
    // emptiness is tested first. The list need not be sorted: 480, 1080, 720 gives 1080.
    request.maxResolution =
        resolutions.empty() ? 0 : *std::max_element(resolutions.begin(), resolutions.end());
    request.streamFetchModes = {StreamFetchMode::Legacy, StreamFetchMode::Browser};
    request.streamModes = {StreamMode::Player, StreamMode::Browser};
    return request;
}

}  // namespace web_service::builders
