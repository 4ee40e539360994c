// web_service::net_info::Request: the body of "netInfo", which asks the web
// service about the active network. The mobile codes are plain signed numbers
// here, unlike the optional unsigned ones of hello.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::net_info {

struct Request {
    Platform platform{};
    std::int32_t mcc = 0;
    std::int32_t mnc = 0;
    std::string simOperator;
    std::optional<std::string> forceIp;
    std::optional<double> locationLat;
    std::optional<double> locationLng;
    std::optional<NetworkType> networkType;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::net_info
