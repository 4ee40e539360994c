// web_service::get_browse_config::Request: the body of "getBrowseConfig", which
// asks for the pages of a browse test. "mobileApn" and "networkType" are plain
// here; the SIM codes are optional signed numbers.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::get_browse_config {

struct Request {
    std::optional<std::string> forceIp;
    Platform appPlatform{};
    std::string appVersion;
    std::optional<std::string> hwBrand;
    std::optional<std::string> hwModel;
    std::optional<std::int32_t> mobileSimMcc;
    std::optional<std::int32_t> mobileSimMnc;
    std::string mobileApn;
    std::optional<std::string> mobileSimOperator;
    NetworkType networkType{};
    std::optional<std::string> networkMode;
    std::optional<std::string> uuid;
    std::optional<std::string> userIdentity;
    std::optional<std::string> userCredential;
    std::optional<std::string> scenarioMetadata;
    std::optional<std::string> testMetadata;
    std::optional<std::string> ipv4Address;
    std::optional<std::string> ipv6Address;
    TestType testType{};
    std::optional<bool> dontSendResult;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::get_browse_config
