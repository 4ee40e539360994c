/*
 * Plays the configured resolutions one at a time and then closes the stream part's totals. The
 * loop makes a sample for each resolution before deciding whether it is played, so the result has
 * an entry for those left out too. The variable `last` carries the decision from one turn to the
 * next: once it leaves Continue, the remaining turns only mark their samples as skipped. After the
 * loop it also decides between the stats and the end of the test.
 */
#include "engine/steps/stream/stream_resolutions_step.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/pauses/wait_between_items.h"
#include "engine/tests/stream/player_identity.h"
#include "engine/tests/stream/stream_samples.h"

namespace test_manager::step {

namespace {

using namespace std::chrono;
using stream::ResolutionOutcome;
using utils::event_loop::ResumeReason;

// Uses the steady clock, so a change of the system time during a resolution cannot distort the
// wait that follows or make the difference negative.
std::uint64_t ms_since_resolution_start(steady_clock::time_point start) {
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

StreamResolutionsStep::StreamResolutionsStep(utils::event_loop::AsyncContext* owner,
                                             event::EventManager* events, core::EngineData* data,
                                             test::RunState* run_state,
                                             step_manager::StepId successor,
                                             test::ViewFactory views, stream::PlayStream play)
    : InterruptibleStep(owner, events, data, run_state, successor),
      views_(std::move(views)),
      play_(std::move(play)) {}

utils::async::Task<StreamResolutionsStep::Result> StreamResolutionsStep::do_next(
    zelto::Timer& timer) {
    timer.stop();
    auto& log = logging::loggers::step();
    zelto::pimpl::Test& test = data().test.value();
    if (!test.stream) {
        throw std::logic_error("the live test has no stream part");
    }
    zelto::pimpl::TestStream& part = *test.stream;
    const zelto::pimpl::TestConfigStream& config = test.config.stream;
    test::StreamPlan& plan = run_state().streamPlan.value();
    const auto& resolutions = config.resolutions.value;

    part.player = stream::playerName();
    part.playerVersion = stream::playerVersion();
    // Samples are played by reference: no append may move them.
    part.samples.reserve(part.samples.size() + resolutions.size());

    // Made for this execution: the live test is the one of this run.
    const stream::PlayStream play = play_ ? play_ : stream::nativePlayer(events(), test, views_);
    // Holds a pointer to the local `play`, so both have to stay in this coroutine's frame until
    // the last resolution has run.
    const stream::ResolutionRun inputs{this, &events(), &test, &play};
    double rate_sum = 0.0;
    std::size_t played = 0;
    ResolutionOutcome last = ResolutionOutcome::Continue;
    for (const std::uint16_t resolution : resolutions) {
        zelto::pimpl::TestStreamSample& sample = part.samples.emplace_back(
            stream::new_sample(resolution, plan.streams, plan.hasManifest));
        // The engine interrupts the test from inside an event of this step
        // (36435, 36440): nothing more is played after that.
        if (interrupted()) {
            last = ResolutionOutcome::Stop;
        }
        // Nothing sets `last` back to Continue from here; an interrupt can only turn SkipRest into
        // Stop. With 360, 720 and 1080 configured and a SkipRest from 720, only 1080 is skipped
        // here: 720 keeps the status its run gave it.
        if (last != ResolutionOutcome::Continue) {
            log->info("skipping resolution {}", resolution);
            sample.status = zelto::TestStatusSkip;
            continue;
        }
        // A missing address skips this resolution alone: `last` stays at Continue, and the next
        // one follows without a countdown, as nothing was played.
        const std::optional<network::Url>& url = plan.streams[resolution].url;
        if (!url) {
            sample.status = zelto::TestStatusSkip;
            events().emit(event::compact_index(zelto::ZeltoEventTestStreamNoResolutionUrl));
            continue;
        }

        log->info("testing resolution {}", resolution);
        const auto start = steady_clock::now();
        last = co_await stream::runResolution(inputs, sample, *url);
        // Counted whatever the outcome, so a run that ended with Stop or SkipRest is part of the
        // average and skipped resolutions are not. Rates of 1.0 and 0.5 with a third resolution
        // skipped give 1.5 / 2 = 0.75.
        rate_sum += sample.performanceRate;
        ++played;
        // Goes on with the loop instead of leaving it, so that the resolutions still to come get
        // their skipped samples.
        if (last != ResolutionOutcome::Continue) {
            continue;
        }
        const ResumeReason waited = co_await common::wait_between_items(
            ms_since_resolution_start(start), config.minTimeBetweenResolutionsStarts.value,
            config.idleTimeBeforeNextResolution.value, part.timeBeforeNextResolution,
            event::compact_index(zelto::ZeltoEventTestStreamTimeBeforeNextResolutionUpdate),
            kResolutionCountdownTick, events(), this);
        // Only an interrupt ends the series; after any other reason the next resolution starts.
        if (waited == ResumeReason::Interrupted) {
            last = ResolutionOutcome::Stop;
        }
        // Cleared after an interrupted wait too, so the part does not keep the rest of a countdown
        // that is over.
        part.timeBeforeNextResolution = 0;
    }

    // Nothing played leaves nothing to average.
    part.performanceRateAverage = played > 0 ? rate_sum / static_cast<double>(played) : 0.0;
    part.globalProgress = 100.0;
    part.currentPlayingProgress = 100.0;
    part.currentLoadingProgress = 100.0;
    events().emit(event::compact_index(zelto::ZeltoEventTestStreamVideoProgressUpdate));
    // SkipRest goes on to the stats as a complete series does, since what was played still counts;
    // only Stop ends the test.
    co_return last == ResolutionOutcome::Stop ? step_manager::kTestEndStep
                                              : step_manager::kStreamStatsStep;
}

}  // namespace test_manager::step
