// web_service::get_servers::Request: the body of "getServers", which asks for
// the measurement servers of one pool before a speed test. The hardware texts,
// both metadata texts and "dontSendResult" are plain here (always written).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::get_servers {

struct Request {
    std::string aal1ShortEn;
    std::uint32_t poolId = 0;  // 0 lets the web service choose
    std::optional<std::string> forceIp;
    std::optional<Protocol> testMode;
    std::optional<std::vector<std::string>> availableTcpPorts;  // each port as text
    Platform appPlatform{};
    std::string appVersion;
    std::string hwBrand;
    std::string hwModel;
    std::optional<NetworkType> networkType;
    std::optional<std::string> networkMode;
    std::optional<std::string> uuid;
    std::optional<std::string> userIdentity;
    std::optional<std::string> userCredential;
    std::optional<double> locationLat;
    std::optional<double> locationLng;
    std::optional<std::uint64_t> fileSize;  // bytes, file tests only
    std::optional<std::string> fileType;
    TestType testType{};
    std::optional<std::uint16_t> cpuCores;
    std::string scenarioMetadata;
    std::string testMetadata;
    std::optional<std::string> ipv4Address;
    std::optional<std::string> ipv6Address;
    bool dontSendResult = false;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::get_servers
