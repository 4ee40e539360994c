/*
 * Supplies the status page's URL, from an override or the default, and the field-by-field reading
 * of its JSON reply.
 */
#include "engine/network/probes/infra_check.h"

#include <nlohmann/json.hpp>

#include "engine/network/probes/infrastructure_check.h"
#include "engine/runtime/json/field_access.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace network {

network::Url infra_check_url() {
    return network::default_infra_check_url();
}

network::Url infra_check_url(const std::optional<std::string>& override_text) {
    if (override_text) {
        auto parsed = network::Url::parse(*override_text);
        // An override that does not parse falls through to the default, so the caller gets a URL
        // either way.
        if (parsed) {
            return std::move(*parsed);
        }
        logging::loggers::web_service()->error(
            "Failed to parse infra check url override: {}, error: {}", *override_text,
            parsed.error());
    }
    return infra_check_url();
}

namespace infra_check {

void from_json(const nlohmann::json& source, Response& response) {
    // Read first: when "alive" is missing this throws before messages is touched.
    utils::json::read_required_field(source, "alive", response.alive);
    utils::json::read_optional_field(source, "messages", response.messages);
}

}  // namespace infra_check

}  // namespace network
