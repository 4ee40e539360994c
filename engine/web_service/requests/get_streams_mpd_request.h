// web_service::get_streams_mpd::Request: the body of "getStreamsMpd", which
// hands a stream's manifest text to the web service and gets its streams back.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service::get_streams_mpd {

struct Request {
    StreamProvider provider{};
    std::string mpd;
    Platform appPlatform{};
    std::string appVersion;
    std::string os;
    std::string osVersion;
    std::optional<std::string> scenarioMetadata;
    std::optional<std::string> testMetadata;

    friend bool operator==(const Request&, const Request&) = default;
};

void to_json(nlohmann::json& target, const Request& request);
void from_json(const nlohmann::json& source, Request& request);

}  // namespace web_service::get_streams_mpd
