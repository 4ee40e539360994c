// Engine data in which every field a request builder reads holds a value of
// its own, so that a field taken from the wrong source shows in the request;
// and the request as its JSON body, so that a failure prints readable text and
// absent keys show as absent.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine_data/engine_data.h"

namespace builder_test {

inline core::EngineData filled_engine_data() {
    core::EngineData data;
    data.userIdentity = "user@example.org";
    data.userCredential = "credential-1";
    data.info.app.appPlatform = "desktop";
    data.info.app.appVersion = "5.2.0";
    data.info.scenarioMetadata = "scenario-1";
    data.device.systemBrand = "Brand";
    data.device.systemModel = "Model";
    data.device.uuid = "uuid-1";
    data.device.os = "Debian GNU/Linux";
    data.device.osVersion = "12";
    data.network.type = zelto::NetworkInterfaceType::Wifi;
    data.network.ipV4.emplace();
    data.network.ipV4->available = true;
    data.network.ipV4->address = "203.0.113.7";
    data.network.ipV4->openedPorts = {80, 443};
    data.network.ipV6.emplace();
    data.network.ipV6->available = true;
    data.network.ipV6->address = "2001:db8::7";
    data.network.ipV6->openedPorts = {8080};
    return data;
}

// The failure text, or "" for a request that was built.
template <class Result>
std::string error_of(const Result& result) {
    return result ? std::string() : result.error();
}

template <class Request>
nlohmann::json body_of(const Request& request) {
    nlohmann::json body;
    to_json(body, request);
    return body;
}

}  // namespace builder_test
