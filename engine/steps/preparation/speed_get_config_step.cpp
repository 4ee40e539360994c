/*
 * Carries the getServers exchange from request to run state. run() builds the request, waits for
 * the reply and judges it in turn by public address, status and server list. Only a reply that
 * passes these fills in the protocol, servers, pool and ISP API test; a refusal emits one event
 * and returns the test-end step. The speed settings are merged before the list is judged, so they
 * stay changed even when it turns out empty.
 */
#include "engine/steps/preparation/speed_get_config_step.h"

#include <spdlog/spdlog.h>

#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/preparation/get_servers_request_builder.h"
#include "engine/steps/preparation/server_list.h"
#include "engine/steps/preparation/speed_config_merge.h"
#include "engine/web_service/client/web_service_manager.h"
#include "engine/web_service/messages/pool_description.h"

namespace test_manager::step {

namespace {

constexpr event::EventId kError = event::compact_index(zelto::ZeltoEventTestSpeedGetConfigError);

void log_servers(std::uint32_t pool_id, const std::vector<web_service::Server>& servers) {
    auto& log = logging::loggers::step();
    log->info("speed test run on pool id {}, with servers:", pool_id);
    for (const auto& server : servers) {
        log->info("\t {} (ip : {}) {} {} {}", server.name, static_cast<int>(server.ipVersion),
                  server.downloadUrl, server.uploadUrl, server.latencyUrl);
    }
}

}  // namespace

std::expected<web_service::get_servers::Request, std::string> SpeedGetConfigStep::make_request(
    const zelto::pimpl::TestConfig& config) const {
    return make_get_servers_request(data(), config, skip_results_send_);
}

utils::async::Task<SpeedGetConfigStep::Result> SpeedGetConfigStep::run() {
    // This reference is held across the co_await below, so the engine's test must not be replaced
    // or cleared while the request is pending.
    zelto::pimpl::Test& test = data().test.value();
    const auto request = make_request(test.config);
    if (!request) {
        spdlog::default_logger_raw()->error("getServers request error {}", request.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }

    // The web-service endpoint of the pool's IP version (IPv4 or IPv6 only,
    // else dual stack), whatever its Auto flag says.
    auto reply = co_await web_service_->request(
        *request, this,
        utils::network::address_family_of_ip_version(test.config.speed.poolIpVersion.value));
    if (!reply) {
        spdlog::default_logger_raw()->error("getServers error {}", reply.error().message);
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    // The request described the network as the engine knew it. When the address has moved, the
    // reply is dropped whatever its status, before anything from it is stored.
    if (public_address_changed(reply->ip)) {
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }

    using Status = web_service::GetServersStatus;
    if (reply->status == Status::PoolNotFound) {
        events().emit(event::compact_index(zelto::ZeltoEventTestSpeedGetConfigPoolNotFound));
        co_return step_manager::kTestEndStep;
    }
    if (reply->status == Status::PoolFoundOk) {
        merge_speed_config(reply->speedConfig, test_type_mask_, test.config.speed, run_state());
    }
    // A disabled status ends here too. Past this point the list has at least one server, which
    // server_list_protocol() relies on.
    if (reply->status != Status::PoolFoundOk || reply->serverList.empty()) {
        events().emit(event::compact_index(zelto::ZeltoEventTestSpeedGetConfigEmptyServerList));
        co_return step_manager::kTestEndStep;
    }

    auto& protocol = test.config.speed.protocol;
    // Has to come before add_servers(), which takes the list away. Only the value is written, so
    // the setting still counts as automatic afterwards.
    if (protocol.automatic) {
        protocol.value = server_list_protocol(reply->serverList);
    }
    add_servers(std::move(reply->serverList), run_state());
    run_state().pool = web_service::to_info_pool(reply->pool);
    // An existing speed entry is kept, and just its default stack and pool are overwritten.
    if (!test.speed) {
        test.speed.emplace();
    }
    test.speed->ipDefaultStack = reply->ipVersion;
    test.speed->pool = *run_state().pool;

    // If this fails, the servers, pool and settings stored above stay in place while the run goes
    // to its end step.
    const auto next =
        hand_over_isp_api(reply->ispApi, reply->ipVersion, step_manager::kSpeedIspApiStartStep);
    if (!next) {
        spdlog::default_logger_raw()->error("{}", next.error());
        events().emit(kError);
        co_return step_manager::kTestEndStep;
    }
    // Reads the run's list because the reply's was moved out, so the logged addresses include any
    // overrides.
    log_servers(run_state().pool->poolId, run_state().servers);
    events().emit(event::compact_index(zelto::ZeltoEventTestSpeedGetConfigReady));
    co_return *next;
}

}  // namespace test_manager::step
