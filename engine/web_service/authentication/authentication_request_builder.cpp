/*
 * Copies the identity, application and device fields of the engine data into a fresh request;
 * nothing is checked here, so an empty source field stays empty in the request.
 */
#include "engine/web_service/authentication/authentication_request_builder.h"

#include "engine/core/engine_data/engine_data.h"

namespace web_service::authentication {

Request make_authentication_request(const core::EngineData& data) {
    const auto& app = data.info.app;
    const auto& device = data.device;
    // Members not assigned below keep the defaults of Request, which is how "sc" stays empty.
    Request request;
    request.appService = "engine";
    request.userIdentity = data.userIdentity;
    request.userCredential = data.userCredential;
    request.appPlatform = app.appPlatform;
    request.appVersion = app.appVersion;
    request.engineVersion = app.engineVersion;
    request.packageName = data.packageName;
    request.hwBrand = device.systemBrand;
    request.hwModel = device.systemModel;
    request.uuid = device.uuid;
    request.os = device.os;
    request.osType = device.osType;
    request.osVersion = device.osVersion;
    request.cpuArch = device.cpuArchitecture;
    return request;
}

}  // namespace web_service::authentication
