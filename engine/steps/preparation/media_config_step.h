// test_manager::step::MediaConfigStep<Info, Media, WithIspApi>: the shape of
// the configuration steps of the browsing and streaming tests (steps 16 and
// 22). Both ask the web service for their configuration, check the reply
// the same way and merge it into the running test; `Media` brings what is
// their own:
//
//   kIds                             a MediaConfigIds
//   make_request(data, config, skip_results_send)
//                                    -> expected<web-service call, string>
//   select(reply)                    -> expected<Selection, string>: what
//                                       the merge needs, checked first
//   apply(test, run_state, reply, selection)
//                                    -> expected<void, string>: the merge
//   clear_run_values(data)           optional: forgets the previous run's
//                                    values in the engine data, first
//
//   "Status" DISABLED                                  disabled_step, no event
//   request not built, web-service error, public
//   address moved, select, ISP API or apply failing    error, step 36
//   otherwise                                          ready, successor
//                                                      (or isp_api_start_step)
// With WithIspApi (the test runs alone) the reply's ISP API test is taken
// over; inside a full test the speed configuration does that instead.
//
// `Media` may be incomplete where the step class is only named: run() is
// instantiated explicitly next to the definition of `Media`.
#pragma once

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/event_manager/event_manager.h"
#include "engine/steps/preparation/config_request_step.h"
#include "engine/web_service/client/web_service_manager.h"

namespace test_manager::step {

// The names one media configuration step goes by in the log, the events and
// the chain.
struct MediaConfigIds {
    std::string_view call;  // the web-service call, for the log
    event::EventId error;
    event::EventId ready;
    step_manager::StepId disabled_step;       // next when "Status" is DISABLED
    step_manager::StepId isp_api_start_step;  // next when the ISP API test starts
};

template <step_manager::StepInfo Info, class Media, bool WithIspApi>
class MediaConfigStep : public ConfigRequestStep<Info> {
public:
    using typename ConfigRequestStep<Info>::Result;

    MediaConfigStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                    core::EngineData* data, test::RunState* run_state,
                    step_manager::StepId successor, std::function<void()> refresh_network,
                    web_service::WebServiceManager* web_service, bool skip_results_send)
        : ConfigRequestStep<Info>(owner, events, data, run_state, successor,
                                  std::move(refresh_network)),
          web_service_(web_service),
          skip_results_send_(skip_results_send) {}

    utils::async::Task<Result> run() override;

private:
    // Emits the step's error event and ends the test.
    Result fail() {
        this->events().emit(Media::kIds.error);
        return step_manager::kTestEndStep;
    }
    // The same, after logging `message`.
    Result fail(std::string_view message) {
        spdlog::default_logger_raw()->error("{}", message);
        return fail();
    }

    web_service::WebServiceManager* web_service_;
    bool skip_results_send_;
};

// Instantiated where `Media` is complete.
template <step_manager::StepInfo Info, class Media, bool WithIspApi>
utils::async::Task<typename MediaConfigStep<Info, Media, WithIspApi>::Result>
MediaConfigStep<Info, Media, WithIspApi>::run() {
    // Values a media keeps in the engine data for the result belong to one
    // run: a refused configuration must not leave the previous run's.
    if constexpr (requires { Media::clear_run_values(std::declval<core::EngineData&>()); }) {
        Media::clear_run_values(this->data());
    }
    zelto::pimpl::Test& test = this->data().test.value();
    const auto request = Media::make_request(this->data(), test.config, skip_results_send_);
    if (!request) {
        co_return fail(fmt::format("{} request error {}", Media::kIds.call, request.error()));
    }
    auto reply = co_await web_service_->request(*request, this, utils::network::AddressFamily::Any);
    if (!reply) {
        co_return fail(fmt::format("{} error {}", Media::kIds.call, reply.error().message));
    }
    if (this->public_address_changed(reply->ip)) {
        co_return fail();
    }
    if (reply->status == web_service::ConfigStatus::Disabled) {
        co_return Media::kIds.disabled_step;
    }

    auto selection = Media::select(*reply);
    if (!selection) {
        co_return fail(selection.error());
    }
    step_manager::StepId next = this->successor();
    if constexpr (WithIspApi) {
        const auto handed = this->hand_over_isp_api(reply->ispApi, reply->ipVersion,
                                                    Media::kIds.isp_api_start_step);
        if (!handed) {
            co_return fail(handed.error());
        }
        next = *handed;
    }

    const auto applied = Media::apply(test, this->run_state(), *reply, std::move(*selection));
    if (!applied) {
        co_return fail(applied.error());
    }
    this->events().emit(Media::kIds.ready);
    co_return next;
}

}  // namespace test_manager::step
