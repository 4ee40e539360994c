// test_manager::step::SpeedGetConfigStep (step 3): asks the web service
// ("getServers") for the pool and the measurement servers of the speed test
// and its speed configuration, and stores them in the running test and the
// run state. Goes on with the ISP API start step (4) when the reply brings
// an ISP API test with a start call that the run has not set up yet, else
// with its successor; every failure reports its event and sends the run to
// step 36:
//
//   request not built, web-service error, public address moved   31130
//   "Status" POOL_NOT_FOUND                                       31140
//   "Status" DISABLED, or an empty "ServerList"                   31141
//   (the speed configuration is merged before the list is judged)
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/preparation/config_request_step.h"
#include "engine/web_service/requests/get_servers_request.h"

namespace web_service {
class WebServiceManager;
}

namespace test_manager::step {

inline constexpr step_manager::StepInfo kSpeedGetConfigInfo{
    step_manager::kSpeedGetConfigStep, test::TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedGetConfig),
    event::compact_index(zelto::ZeltoEventTestSpeedGetConfigFreeze)};

class SpeedGetConfigStep final : public ConfigRequestStep<kSpeedGetConfigInfo> {
public:
    // `web_service` outlives the run; `test_type_mask` selects the phases whose
    // settings the reply may change; `skip_results_send` goes out as
    // "dontSendResult".
    SpeedGetConfigStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                       core::EngineData* data, test::RunState* run_state,
                       step_manager::StepId successor, std::function<void()> refresh_network,
                       web_service::WebServiceManager* web_service, std::uint32_t test_type_mask,
                       bool skip_results_send)
        : ConfigRequestStep(owner, events, data, run_state, successor, std::move(refresh_network)),
          web_service_(web_service),
          test_type_mask_(test_type_mask),
          skip_results_send_(skip_results_send) {}

    utils::async::Task<Result> run() override;

    // The request of the running configuration (get_servers_request_builder.h).
    std::expected<web_service::get_servers::Request, std::string> make_request(
        const zelto::pimpl::TestConfig& config) const;

private:
    web_service::WebServiceManager* web_service_;
    std::uint32_t test_type_mask_;
    bool skip_results_send_;
};

}  // namespace test_manager::step
