// Step 22, the streaming test's configuration ("getStreamConfig"): the video
// to play and the playing limits, merged into the running test's stream
// settings the host left automatic; the run state gets the stream plan.
//
// Two forms share the logic: GetStreamConfigStep, when the streaming test
// runs alone, also takes the reply's ISP API test (and goes on with step 24
// when it has a start call); FullTestGetStreamConfigStep, inside a full test,
// leaves that to the speed configuration.
//
//   "Status" DISABLED                                 step 23, no event
//   request not built, web-service error,
//   public address moved, a video that cannot play    36030, step 36
//   otherwise                                         36010, successor (or 24)
// Every check that can fail comes before the merge. Provider and code of the
// configuration always become the video's, whatever their Auto flags.
#pragma once

#include <functional>

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/preparation/config_request_step.h"

namespace web_service {
class WebServiceManager;
}

namespace test_manager::step {

inline constexpr step_manager::StepInfo kGetStreamConfigInfo{
    22, test::TestPart::Stream, event::compact_index(zelto::ZeltoEventTestStreamGetConfig),
    event::compact_index(zelto::ZeltoEventTestStreamGetConfigFreeze)};
inline constexpr step_manager::StepId kStreamDisabledStep = 23;
inline constexpr step_manager::StepId kStreamIspApiStartStep = 24;

template <bool WithIspApi>
class StreamConfigStep : public ConfigRequestStep<kGetStreamConfigInfo> {
public:
    StreamConfigStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                     core::EngineData* data, test::RunState* run_state,
                     step_manager::StepId successor, std::function<void()> refresh_network,
                     web_service::WebServiceManager* web_service, bool skip_results_send)
        : ConfigRequestStep(owner, events, data, run_state, successor, std::move(refresh_network)),
          web_service_(web_service),
          skip_results_send_(skip_results_send) {}

    utils::async::Task<Result> run() override;

private:
    web_service::WebServiceManager* web_service_;
    bool skip_results_send_;
};

class GetStreamConfigStep final : public StreamConfigStep<true> {
public:
    using StreamConfigStep::StreamConfigStep;
};

class FullTestGetStreamConfigStep final : public StreamConfigStep<false> {
public:
    using StreamConfigStep::StreamConfigStep;
};

extern template class StreamConfigStep<true>;
extern template class StreamConfigStep<false>;

}  // namespace test_manager::step
