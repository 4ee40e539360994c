// test_manager::stream::runResolution: one resolution of the streaming test
// played by the native player, and what its end means for the rest.
//
//   player's reason   sample   then
//   0 played          1001     Continue, or SkipRest when the rate is below
//                              skipPerformanceLimit (equal does not skip)
//   1 interrupted     1010     Stop
//   2 timed out       1005     SkipRest when a limit is set, else Continue
//   3 failed          1003     as 2; the stream part 1003 too, and 36440
//   anything else     1003     as 2
// Events: 36400 before playing, 36420 with the sample once it is filled.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/api/test/test_data.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/steps/framework/run_inputs.h"

namespace event {
class EventManager;
}

namespace test_manager::stream {

enum class ResolutionOutcome : std::uint32_t {
    Continue = 0,
    Stop = 1,      // the step was interrupted
    SkipRest = 4,  // the remaining resolutions are not played
};

// Plays `url` once under `parent`, within `openLimit` for the opening, and
// fills the sample's measures; yields the player's reason.
using PlayStream = std::function<utils::async::Task<utils::event_loop::ResumeReason>(
    utils::event_loop::AsyncContext* parent, std::string url, std::chrono::milliseconds openLimit,
    zelto::pimpl::TestStreamSample& sample)>;

// The native player (StreamTestManager) showing its pictures in views of
// `views`. `events` and `test` outlive every run.
PlayStream nativePlayer(event::EventManager& events, zelto::pimpl::Test& test,
                        test::ViewFactory views);

// What a run needs of its step; every member outlives the run.
struct ResolutionRun {
    utils::event_loop::AsyncContext* step;
    event::EventManager* events;
    zelto::pimpl::Test* test;  // with its stream part
    const PlayStream* play;
};

utils::async::Task<ResolutionOutcome> runResolution(const ResolutionRun& run,
                                                    zelto::pimpl::TestStreamSample& sample,
                                                    const network::Url& url);

}  // namespace test_manager::stream
