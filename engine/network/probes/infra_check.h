// The infrastructure check's side of the message layer: the URL of the
// service's static status page, and the record its reply is read into. The
// reply is plain JSON, not an envelope.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/network/url/url.h"

namespace network {

// The status page URL: "https://<infra-check host>/check.json" (the host is the
// setting ZELTO_INFRA_CHECK_HOST), built once, returned as a copy.
network::Url infra_check_url();

// `override_text` parsed as a URL when given and valid. One that is not a URL
// logs "Failed to parse infra check url override: <text>, error: <parser
// error>" at error level on "web-service" and gives the default URL.
network::Url infra_check_url(const std::optional<std::string>& override_text);

namespace infra_check {

struct Response {
    bool alive =
        false;  // true: the infrastructure is up, and a failed exchange keeps its own error
    std::optional<std::map<std::string, std::string>> messages;
};

// "alive" is required and read by utils::json::read_bool (a string of digits
// counts, a number does not); "messages" is an optional object of strings
// (absent leaves it, null empties it, {} or [] gives a present empty map).
// Throws the JSON library's exceptions (or the decimal conversion errors) on
// the first failure.
void from_json(const nlohmann::json& source, Response& response);

}  // namespace infra_check

}  // namespace network
