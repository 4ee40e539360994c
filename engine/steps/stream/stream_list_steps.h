// Steps 26 and 28: the video page (26) or its DASH manifest (28) is fetched
// and sent to the web service ("getStreams" with "pageBody", "getStreamsMpd"
// with "mpd"), whose answer becomes the run's streams.
//
//                                              26                28
//   fetch failed ("failed to fetch page {}: {}")   36130, 31         36730, 31
//   empty text                                 36140, 31         36740, 31
//   request not built, web-service error,
//   stream list refused                        36130, 31         36730, 31
//   manifest address does not parse            36130, 31         -
//   otherwise                                  36110, 27         36710, 29
// Step 26 also keeps the manifest address the answer names ("dash"
// transport). Errors are logged on the default logger. An interrupted fetch
// or call reports nothing: the step ends the test (36).
#pragma once

#include <string_view>

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace web_service {
class WebServiceManager;
}

namespace test_manager::step {

template <step_manager::StepInfo Info, class List>
class StreamListStep : public step_manager::InterruptibleStep<Info> {
public:
    using typename step_manager::InterruptibleStep<Info>::Result;

    // `web_service` outlives the step.
    StreamListStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                   core::EngineData* data, test::RunState* run_state,
                   step_manager::StepId successor, web_service::WebServiceManager* web_service)
        : step_manager::InterruptibleStep<Info>(owner, events, data, run_state, successor),
          web_service_(web_service) {}

    utils::async::Task<Result> run() override;

private:
    Result fail(std::string_view message);

    web_service::WebServiceManager* web_service_;
};

// What each list brings (stream_list_steps.cpp).
struct PageStreamList;
struct ManifestStreamList;

class StreamFetchStep final : public StreamListStep<kStreamFetchInfo, PageStreamList> {
public:
    using StreamListStep::StreamListStep;
};

class StreamFetchMpdStep final : public StreamListStep<kStreamFetchMpdInfo, ManifestStreamList> {
public:
    using StreamListStep::StreamListStep;
};

extern template class StreamListStep<kStreamFetchInfo, PageStreamList>;
extern template class StreamListStep<kStreamFetchMpdInfo, ManifestStreamList>;

}  // namespace test_manager::step
