/*
 * Asks the status page once and sorts the result into four outcomes. Only a 200 reply is read,
 * through read_response, and copied into the owner's record; the owner and context are references
 * and must outlive the wait.
 */
#include "engine/network/probes/infrastructure_check.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/api/info/info_data.h"
#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/session_options.h"
#include "engine/network/probes/infra_check_reply.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"

namespace network {

const Url& default_infra_check_url() {
    static const Url url("https", settings::infra_check_host(), std::nullopt, "/check.json");
    return url;
}

utils::async::Task<InfraCheckOutcome> checkInfrastructure(
    InfraCheckOwner& owner, utils::event_loop::AsyncContext& context) {
    http::SessionOptions options;
    options.transfer_timeout_ms = owner.transfer_timeout_ms;
    const auto response = co_await http::perform(owner.status_url, options, &context);
    if (response && response->status() == 200) {
        auto page = network::infra_check::read_response(response->body());
        owner.record->alive = page.alive;
        // Absent messages become an empty map, so texts from an earlier check do not stay in the
        // record.
        owner.record->messages =
            std::move(page.messages).value_or(std::map<std::string, std::string>{});
        co_return page.alive ? InfraCheckOutcome::Alive : InfraCheckOutcome::Down;
    }
    // A reply with another status also gets here, and error() may be read only when there is no
    // response, hence the first test.
    if (!response && response.error().code == http::ErrorCode::Cancelled) {
        co_return InfraCheckOutcome::Cancelled;
    }
    logging::loggers::web_service()->error("infra check failed, url: {}", owner.status_url.text());
    co_return InfraCheckOutcome::Failed;
}

}  // namespace network
