#include "engine/network/probes/infrastructure_check.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/api/info/info_data.h"
#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/session_options.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"

namespace network {

const Url& default_infra_check_url() {
    static const Url url("https", settings::infra_check_host(), std::nullopt, "/check.json");
    return url;
}

utils::async::Task<InfraCheckOutcome> checkInfrastructure(
    InfraCheckOwner& owner, utils::event_loop::AsyncContext& context) {
    const http::SessionOptions options;
    const auto response = co_await http::perform(owner.status_url, options, &context);
    if (response && response->status() == 200) {
        owner.record->alive = false;
        owner.record->messages = parse_infra_messages(response->body());
        co_return InfraCheckOutcome::Down;
    }
    if (!response && response.error().code == http::ErrorCode::Cancelled) {
        co_return InfraCheckOutcome::Cancelled;
    }
    logging::loggers::web_service()->error("infra check failed, url: {}", owner.status_url.text());
    co_return InfraCheckOutcome::Failed;
}

std::map<std::string, std::string> parse_infra_messages(std::string_view body) {
    try {
        // Through object_t: an array of pairs must not pass as a map.
        const auto object = nlohmann::json::parse(body).get<nlohmann::json::object_t>();
        std::map<std::string, std::string> messages;
        for (const auto& [key, value] : object) {
            messages.emplace(key, value.get<std::string>());
        }
        return messages;
    } catch (const nlohmann::json::exception& error) {
        logging::loggers::web_service()->error("infra response deserialization failed: {}",
                                               error.what());
        return {};
    }
}

}  // namespace network
