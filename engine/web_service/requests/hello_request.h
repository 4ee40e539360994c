// web_service::hello::Request: the body of "hello", sent at engine start and
// not awaited. Only "platform" and "version" are always written.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::hello {

struct Request {
    Platform platform{};
    std::optional<std::string> hwBrand;
    std::optional<std::string> hwModel;
    std::optional<std::uint16_t> mcc;
    std::optional<std::uint16_t> mnc;
    std::optional<std::string> apn;
    std::optional<std::string> simOperator;
    std::optional<std::uint32_t> hniVersion;
    std::string version;
    std::optional<std::string> currentUrl;
    std::optional<std::string> uuid;
    std::optional<std::string> userIdentity;
    std::optional<std::string> userCredential;
    std::optional<std::string> forceIp;
    std::optional<bool> sandbox;

    friend bool operator==(const Request&, const Request&) = default;
};

// Throws std::out_of_range "no name from enum: {}" when platform has no word.
void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::hello
