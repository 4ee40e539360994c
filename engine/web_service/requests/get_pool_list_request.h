// web_service::get_pool_list::Request: the body of "getPoolList", which asks
// for the measurement-server pools. "IPv4" and "IPv6" are family flags, not
// addresses; an engaged list is written even when empty ([]).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::get_pool_list {

struct Request {
    Platform appPlatform{};
    std::optional<bool> IPv4;
    std::optional<bool> IPv6;
    std::optional<Protocol> testMode;
    std::optional<std::vector<std::string>> availableTcpPorts;  // each port as text
    std::optional<std::string> uuid;
    std::optional<std::string> userIdentity;
    std::optional<std::string> userCredential;
    std::optional<bool> idsOnly;
    std::optional<std::vector<std::uint32_t>> poolIds;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::get_pool_list
