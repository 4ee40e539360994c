/*
 * Builds the network query from two derived values: the platform word, whose lookup can end the
 * call with an error text, and the network type, which has a fallback and cannot fail.
 */
#include "engine/web_service/builders/net_info_builder.h"

#include "engine/web_service/builders/request_values.h"

namespace web_service::builders {

std::expected<net_info::Request, std::string> make_net_info_request(const core::EngineData& data) {
    const auto platform = platform_value(data);
    if (!platform) {
        return std::unexpected(platform.error());
    }
    net_info::Request request;
    request.platform = *platform;
    request.mcc = 0;
    request.mnc = 0;
    request.simOperator = "";
    request.networkType = network_type_value(data.network);
    return request;
}

}  // namespace web_service::builders
