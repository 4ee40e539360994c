// web_service::authentication::Request: the body of "authentication", which
// obtains the token that every other request carries. Every member is text and
// always written, an empty one as "". "appPlatform" is free text here, not a
// platform word.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace web_service::authentication {

struct Request {
    std::string appService;  // kind of client; the engine sends "engine"
    std::string userIdentity;
    std::string userCredential;  // as the host gave it; never logged
    std::string appPlatform;
    std::string appVersion;
    std::string hwBrand;
    std::string hwModel;
    std::string uuid;
    std::string packageName;
    std::string sc;
    std::string engineVersion;
    std::string os;
    std::string osVersion;
    std::string osType;
    std::string cpuArch;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::authentication
