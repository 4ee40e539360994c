// Step 32, the streaming test's resolutions: each configured resolution, in
// ascending order, gets one sample, played by the native player when the
// run's streams give it an address (runResolution), with a countdown to the
// next start after each played one (36430 every 500 ms).
//
//   no address for a resolution          sample 1008, 36435; the next one
//   a run or wait that ended with Stop,
//   a run that asked to SkipRest, or an
//   interrupt (also from inside an event
//   the step emitted)                    the rest "skipping resolution {}",
//                                        sample 1008
// Then performanceRateAverage (0 when nothing was played), every progress
// 100, 36410, and step 34, or 36 after an interruption. The step stops its
// time-out timer at once: it never freezes.
#pragma once

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/framework/run_inputs.h"
#include "engine/steps/stream/run_resolution.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace test_manager::step {

// Between two resolutions, the countdown is published this often.
inline constexpr std::uint64_t kResolutionCountdownTick = 500;

class StreamResolutionsStep final : public step_manager::InterruptibleStep<kStreamResolutionsInfo> {
public:
    // `play` replaces the native player (tests); by default it shows its
    // pictures in views of `views`.
    StreamResolutionsStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                          core::EngineData* data, test::RunState* run_state,
                          step_manager::StepId successor, test::ViewFactory views,
                          stream::PlayStream play = {});

    utils::async::Task<Result> do_next(zelto::Timer& timer) override;

private:
    test::ViewFactory views_;
    stream::PlayStream play_;
};

}  // namespace test_manager::step
