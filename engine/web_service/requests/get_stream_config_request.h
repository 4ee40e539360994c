// web_service::get_stream_config::Request: the body of "getStreamConfig", which
// asks for the videos of a stream test. The SIM codes are optional unsigned
// numbers here; both mode lists are always written, [] when empty.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::get_stream_config {

struct Request {
    std::optional<std::string> forceIp;
    Platform appPlatform{};
    std::string appVersion;
    std::optional<std::string> hwBrand;
    std::optional<std::string> hwModel;
    std::optional<std::uint16_t> mobileSimMcc;
    std::optional<std::uint16_t> mobileSimMnc;
    std::optional<std::string> mobileApn;
    std::optional<std::string> mobileSimOperator;
    std::optional<NetworkType> networkType;
    std::optional<std::string> networkMode;
    std::optional<std::string> uuid;
    std::optional<std::string> userIdentity;
    std::optional<std::string> userCredential;
    std::optional<StreamProvider> provider;
    std::optional<std::string> code;  // the provider's stream code
    std::uint16_t maxResolution = 0;
    std::optional<std::string> scenarioMetadata;
    std::optional<std::string> testMetadata;
    std::optional<std::string> ipv4Address;
    std::optional<std::string> ipv6Address;
    TestType testType{};
    std::optional<bool> dontSendResult;
    std::vector<StreamFetchMode> streamFetchModes;  // modes the client supports
    std::vector<StreamMode> streamModes;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::get_stream_config
