// Step 16, the browsing test's configuration ("getBrowseConfig"): the pages
// to load and the time limits, merged into the running test's browse
// settings the host left automatic; the run state gets the list of pages.
//
// Two forms share the logic: GetBrowseConfigStep, when the browsing test runs
// alone, also takes the reply's ISP API test (and goes on with step 18 when
// it has a start call); FullTestGetBrowseConfigStep, inside a full test,
// leaves that to the speed configuration.
//
//   "Status" DISABLED                                 step 17, no event
//   request not built, web-service error,
//   public address moved, a page that does not parse  35030, step 36
//   otherwise                                         35010, successor (or 18)
// Every check that can fail comes before the merge.
#pragma once

#include <functional>

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/preparation/config_request_step.h"

namespace web_service {
class WebServiceManager;
}

namespace test_manager::step {

inline constexpr step_manager::StepInfo kGetBrowseConfigInfo{
    16, test::TestPart::Browse, event::compact_index(zelto::ZeltoEventTestBrowseGetConfig),
    event::compact_index(zelto::ZeltoEventTestBrowseGetConfigFreeze)};
inline constexpr step_manager::StepId kBrowseDisabledStep = 17;
inline constexpr step_manager::StepId kBrowseIspApiStartStep = 18;

template <bool WithIspApi>
class BrowseConfigStep : public ConfigRequestStep<kGetBrowseConfigInfo> {
public:
    BrowseConfigStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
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

class GetBrowseConfigStep final : public BrowseConfigStep<true> {
public:
    using BrowseConfigStep::BrowseConfigStep;
};

class FullTestGetBrowseConfigStep final : public BrowseConfigStep<false> {
public:
    using BrowseConfigStep::BrowseConfigStep;
};

extern template class BrowseConfigStep<true>;
extern template class BrowseConfigStep<false>;

}  // namespace test_manager::step
