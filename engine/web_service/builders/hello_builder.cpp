/*
 * Turns the engine data into a hello record: the platform word is looked up before the record
 * exists, so a failure returns only its text, and the other members are copied as stored, empty
 * texts included.
 */
#include "engine/web_service/builders/hello_builder.h"

#include "engine/web_service/builders/request_values.h"

namespace web_service::builders {

std::expected<hello::Request, std::string> make_hello_request(const core::EngineData& data) {
    const auto platform = platform_value(data);
    if (!platform) {
        return std::unexpected(platform.error());
    }
    hello::Request request;
    request.platform = *platform;
    request.hwBrand = data.device.systemBrand;
    request.hwModel = data.device.systemModel;
    request.version = data.info.app.appVersion;
    request.uuid = data.device.uuid;
    request.userIdentity = data.userIdentity;
    request.userCredential = data.userCredential;
    return request;
}

}  // namespace web_service::builders
