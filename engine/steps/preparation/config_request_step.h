// test_manager::step::ConfigRequestStep<Info>: the layer of the steps that
// ask the web service for a test's configuration (getServers, step 3;
// getBrowseConfig, step 16; getStreamConfig, step 22). It keeps the run's
// network refresh, which the reply's address check calls when the public
// address moved, and the two checks every such reply goes through.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/system/isp_api/prepare_isp_api.h"
#include "engine/system/netinfo/ip_change_check.h"
#include "engine/web_service/replies/isp_api.h"

namespace test_manager::step {

template <step_manager::StepInfo Info>
class ConfigRequestStep : public step_manager::InterruptibleStep<Info> {
public:
    // `refresh_network` is copied; it may be empty.
    ConfigRequestStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                      core::EngineData* data, test::RunState* run_state,
                      step_manager::StepId successor, std::function<void()> refresh_network)
        : step_manager::InterruptibleStep<Info>(owner, events, data, run_state, successor),
          refresh_network_(std::move(refresh_network)) {}

    const std::function<void()>& refresh_network() const { return refresh_network_; }

protected:
    // True when the reply's "IP" is no address or another one than the
    // engine knows for its family; the network is then refreshed.
    bool public_address_changed(std::string_view ip) const {
        return network::check_ip_change(this->data().network, ip, refresh_network_);
    }

    // The reply's ISP API test, when the run has none yet: stored in the run
    // state and the live test. The next step is `isp_api_step` when the test
    // has a start call, else the successor. Error: a call that cannot be
    // prepared (its text); nothing is stored then.
    std::expected<step_manager::StepId, std::string> hand_over_isp_api(
        const std::optional<web_service::IspApi>& block, std::uint32_t ip_version,
        step_manager::StepId isp_api_step) {
        auto prepared = isp_api::prepareIspApi(block, ip_version, this->successor(), isp_api_step,
                                               this->run_state().ispApi);
        if (!prepared) {
            return std::unexpected(std::move(prepared.error()));
        }
        if (prepared->run && prepared->ispApi) {
            this->run_state().ispApi = std::move(prepared->run);
            this->data().test.value().ispApi = std::move(prepared->ispApi);
        }
        return prepared->next;
    }

private:
    std::function<void()> refresh_network_;
};

}  // namespace test_manager::step
