// The ISP API steps: the start call (steps 4, 18 and 24: one per test that
// can run it, speed, browsing alone and streaming alone) and the end call
// (step 38) of a provider's own interface, as the run's configuration step
// prepared them in the run state (RunState::ispApi).
//
// Each step sends its call once, records the exchange in the live test's
// ispApi part (apiStartResp or apiEndResp), emits its Ready event and goes on
// with its successor, whatever the exchange gave: a missing call, an HTTP
// failure or a time-out never ends the run. The call's time-out bounds the
// whole exchange (engine/system/isp_api), so a provider that accepts the
// request and never answers cannot hold the run.
//
// Interrupting a start step cancels its exchange (the step is its context);
// the step still records the outcome and then the run goes on with step 36.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/api/test/test_isp_api_data.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/framework/step.h"
#include "engine/system/isp_api/isp_api_response.h"
#include "engine/system/isp_api/isp_api_run.h"

namespace test_manager::step {

namespace detail {
// The end call runs among the closing steps and is not interruptible.
template <step_manager::StepInfo Info>
using IspApiLayer =
    std::conditional_t<Info.id == step_manager::kIspApiEndStep, step_manager::Step<Info>,
                       step_manager::InterruptibleStep<Info>>;
}  // namespace detail

template <step_manager::StepInfo Info>
class IspApiStep : public detail::IspApiLayer<Info> {
public:
    using Result = step_manager::BaseStep::Result;
    using detail::IspApiLayer<Info>::IspApiLayer;

    // The step's own time-out is not used: the call's time-out bounds it.
    utils::async::Task<Result> do_next(zelto::Timer& timer) override {
        timer.stop();
        co_return co_await perform_call(call_kind(), ready_event());
    }

    // Sends the run's call of `kind` when there is one and records it; then
    // emits `ready` and yields the successor.
    utils::async::Task<Result> perform_call(isp_api::IspApiCall kind, event::EventId ready);

    // Replaces `destination` with the record of one exchange.
    virtual void fill_response(std::optional<zelto::pimpl::TestIspApiUrlResp>& destination,
                               const isp_api::IspApiOutcome& outcome, std::int64_t duration_us,
                               const web_service::UrlEndpoint& call) {
        destination = isp_api::buildIspApiUrlResponse(outcome, duration_us, call);
    }

protected:
    virtual isp_api::IspApiCall call_kind() const = 0;
    virtual event::EventId ready_event() const = 0;
};

inline constexpr step_manager::StepInfo isp_api_start_info(step_manager::StepId id,
                                                           test::TestPart part) {
    return {id, part, event::compact_index(zelto::ZeltoEventTestIspApiStart),
            event::compact_index(zelto::ZeltoEventTestIspApiStartFreeze)};
}

template <step_manager::StepId Id>
inline constexpr step_manager::StepInfo kIspApiStartInfo =
    isp_api_start_info(Id, Id == step_manager::kSpeedIspApiStartStep    ? test::TestPart::Speed
                           : Id == step_manager::kBrowseIspApiStartStep ? test::TestPart::Browse
                                                                        : test::TestPart::Stream);

inline constexpr step_manager::StepInfo kIspApiEndInfo{
    step_manager::kIspApiEndStep, test::TestPart::Closing,
    event::compact_index(zelto::ZeltoEventTestIspApiEnd),
    event::compact_index(zelto::ZeltoEventTestIspApiEndFreeze)};

// One start step per test that can run the call. A start call that got a reply, whatever its
// status, also completes the end call's URL (isp_api::updateEndCallUrl).
template <step_manager::StepId Id>
class IspApiStartStep final : public IspApiStep<kIspApiStartInfo<Id>> {
    static_assert(Id == step_manager::kSpeedIspApiStartStep ||
                  Id == step_manager::kBrowseIspApiStartStep ||
                  Id == step_manager::kStreamIspApiStartStep);

public:
    using IspApiStep<kIspApiStartInfo<Id>>::IspApiStep;

    void fill_response(std::optional<zelto::pimpl::TestIspApiUrlResp>& destination,
                       const isp_api::IspApiOutcome& outcome, std::int64_t duration_us,
                       const web_service::UrlEndpoint& call) override;

private:
    isp_api::IspApiCall call_kind() const override { return isp_api::IspApiCall::Start; }
    event::EventId ready_event() const override {
        return event::compact_index(zelto::ZeltoEventTestIspApiStartReady);
    }
};

// The end call; the switch step before it runs it only once the end call's
// URL is built.
class IspApiEndStep final : public IspApiStep<kIspApiEndInfo> {
public:
    using IspApiStep::IspApiStep;

private:
    isp_api::IspApiCall call_kind() const override { return isp_api::IspApiCall::End; }
    event::EventId ready_event() const override {
        return event::compact_index(zelto::ZeltoEventTestIspApiEndReady);
    }
};

extern template class IspApiStep<kIspApiStartInfo<step_manager::kSpeedIspApiStartStep>>;
extern template class IspApiStep<kIspApiStartInfo<step_manager::kBrowseIspApiStartStep>>;
extern template class IspApiStep<kIspApiStartInfo<step_manager::kStreamIspApiStartStep>>;
extern template class IspApiStep<kIspApiEndInfo>;
extern template class IspApiStartStep<step_manager::kSpeedIspApiStartStep>;
extern template class IspApiStartStep<step_manager::kBrowseIspApiStartStep>;
extern template class IspApiStartStep<step_manager::kStreamIspApiStartStep>;

}  // namespace test_manager::step
