// Step 33, the web player.
#include "engine/steps/stream/web_stream_step.h"

#include <stdexcept>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browser/browser_executable.h"
#include "engine/tests/browse/browser/warm_up.h"
#include "engine/tests/stream/stream_samples.h"
#include "engine/tests/web_stream/page_fillers.h"
#include "engine/tests/web_stream/player_events.h"
#include "engine/tests/web_stream/web_stream_manager.h"

namespace test_manager::step {

namespace {

using utils::event_loop::ResumeReason;

// For the code that cannot go on without a stream part. interrupt() does not use it: there a
// missing part is passed over instead of throwing.
zelto::pimpl::TestStream& live_stream(core::EngineData& data) {
    zelto::pimpl::Test& test = data.test.value();
    if (!test.stream) {
        throw std::logic_error("the live test has no stream part");
    }
    return *test.stream;
}

}  // namespace

// An empty locator is replaced here, so do_next can call locate_browser_ without testing it.
WebStreamStep::WebStreamStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                             core::EngineData* data, test::RunState* run_state,
                             step_manager::StepId successor, test::ViewFactory views,
                             BrowserLocator locate_browser)
    : Step(owner, events, data, run_state, successor),
      views_(std::move(views)),
      locate_browser_(locate_browser ? std::move(locate_browser)
                                     : BrowserLocator(&browser::findBrowserExecutable)) {}

utils::async::Task<WebStreamStep::Result> WebStreamStep::do_next(zelto::Timer& timer) {
    // With the step's own timer stopped, a time-out shows up only as the outcome of the warm-up or
    // of the player's run, and the freeze event is emitted by hand in both places.
    timer.stop();
    zelto::pimpl::Test& test = data().test.value();
    zelto::pimpl::TestStream& stream = live_stream(data());
    test::StreamPlan& plan = run_state().streamPlan.value();
    // Step 25 sends a video here by its mode alone, so the player is checked before it is
    // dereferenced.
    if (!plan.video.webPlayer) {
        throw std::logic_error("the video has no web player");
    }
    const test::WebPlayer& player = *plan.video.webPlayer;
    stream.player = kWebPlayerName;

    const auto executable = locate_browser_();
    if (!executable) {
        logging::loggers::step()->error("Failed to find browser executable path: {}",
                                        executable.error());
        events().emit(event::compact_index(zelto::ZeltoEventTestStreamFetchError));
        co_return step_manager::kTestEndStep;
    }
    if (co_await browser::warmUpBrowser(*executable, this) != ResumeReason::Ok) {
        // An interrupt cut the warm-up short: nothing froze.
        if (!interrupted_) {
            events().emit(event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze));
        }
        co_return step_manager::kTestEndStep;
    }

    zelto::pimpl::TestConfigStream& settings = test.config.stream;
    // The context gets the address of phase_, the same field interrupt() passes on when it
    // announces the interrupt. It is declared before the manager that uses it, and so is destroyed
    // after it.
    web_stream::PlayerContext context(this, {&settings, &test, &stream, &events(), &phase_});
    // The video's code is filled in while the page is still html; the other way round, the filler
    // would be given a URL.
    std::string page =
        web_stream::toHtmlDataUrl(web_stream::fillVideoId(player.html, plan.video.code));
    const auto& app = data().info.app;
    const auto& device = data().device;
    std::string script =
        web_stream::renderStreamPage(player.script, app.appPlatform, app.engineVersion, device.os,
                                     device.osVersion, device.uuid, settings);
    web_stream::Manager manager(&context, *executable, settings, player, std::move(page),
                                std::move(script), context,
                                utils::event_loop::current_event_loop());
    web_stream::Manager::Result result = co_await manager.run(views_);

    // Copied into the plan first and moved into the result document after: in the other order the
    // plan would copy strings already moved from. This happens for any status, so the logs of a
    // failed run are kept too.
    plan.jsLog = result.jsLog;
    plan.browserLog = result.browserConsole;
    data().streamDocument.jsLog = std::move(result.jsLog);
    data().streamDocument.browserConsole = std::move(result.browserConsole);
    // Comes before every return below. After an error the run passes through step 34, which would
    // turn a part still at none into ok or skipped; the other ways to the pause do not pass
    // through step 34 at all.
    settle_after_player(result.status);

    // An interrupt that came while the browser was stopping finds no wait to
    // cut short: the run still ends as interrupted, not as its status says.
    if (interrupted_) {
        co_return step_manager::kStreamPauseStep;
    }
    switch (result.status) {
        case ResumeReason::Timeout:
            events().emit(event::compact_index(zelto::ZeltoEventTestStreamFetchFreeze));
            co_return step_manager::kTestEndStep;
        case ResumeReason::Error:
            // A failed player still goes through step 31, which adds skipped samples for the
            // resolutions it did not reach and keeps those it measured.
            co_return step_manager::kStreamSetConfigStep;
        default:
            co_return step_manager::kStreamPauseStep;
    }
}

// A sample or part left at 1000 makes the whole result unsendable.
void WebStreamStep::settle_after_player(ResumeReason status) {
    zelto::pimpl::TestStream& stream = live_stream(data());
    // Both are needed: an interrupt that comes once the player has finished sets the flag but
    // leaves the status as it was.
    const bool aborted = interrupted_ || status == ResumeReason::Interrupted;
    // Only samples without a status are settled. With samples ok and none, an Error status gives
    // ok and error, and the part becomes error; after an interrupt they end as ok and aborted, and
    // the part as aborted.
    for (zelto::pimpl::TestStreamSample& sample : stream.samples) {
        if (sample.status == zelto::TestStatusNone) {
            sample.status = aborted ? zelto::TestStatusAborted : zelto::TestStatusError;
        }
    }
    if (stream.status != zelto::TestStatusNone) {
        return;
    }
    if (aborted) {
        stream.status = zelto::TestStatusAborted;
    } else if (status == ResumeReason::Ok) {
        stream.status = zelto::TestStatusOk;
    } else if (status == ResumeReason::Error) {
        // As a native resolution that failed: steps 31 and 34 keep it, so a
        // player that failed part-way does not pass for a measured part.
        stream.status = zelto::TestStatusError;
    }
}

void WebStreamStep::interrupt() {
    // Set before anything else, since do_next reads it to tell an interrupt from a time-out or
    // failure once its wait ends.
    interrupted_ = true;
    zelto::pimpl::Test& test = data().test.value();
    if (test.stream) {
        auto& samples = test.stream->samples;
        // The last sample is the one that may still be under way. It is marked before the skipped
        // ones are added, because back() could then be one of those.
        if (!samples.empty() && samples.back().status == zelto::TestStatusNone) {
            samples.back().status = zelto::TestStatusAborted;
        }
        stream::add_skipped_samples(samples, test.config.stream.resolutions.value);
    }
    step_manager::announce_interrupt(events(), data(), phase_);
    // Comes last, so the samples are settled and the interrupt is announced by the time the
    // waiting coroutine goes on.
    cancel(ResumeReason::Interrupted);
}

// Answers from the step's own flag, so an interrupt stays visible after the wait it cut short is
// over; no value means the step may go on.
std::optional<ResumeReason> WebStreamStep::interrupt_reason() const {
    if (interrupted_) {
        return ResumeReason::Interrupted;
    }
    return std::nullopt;
}

}  // namespace test_manager::step
