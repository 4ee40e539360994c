/*
 * Runs the page scripts of the planned video in a browser and turns their answer into the streams
 * to play. The plan in the run state is both source and target: its video gives the page and
 * scripts, and the logs and the stream map are written back to it. The logs are also copied to the
 * result document. Success leads to the resolutions step, a page that could not be loaded to the
 * set-config step, and other failures end the test.
 */
#include "engine/steps/stream/stream_analyze_step.h"

#include <utility>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browser/browser_executable.h"
#include "engine/tests/stream/stream_map.h"
#include "engine/web_service/client/stream_page_result.h"

namespace test_manager::step {

namespace {

using InjectionError = browser::injection::Error;

}  // namespace

// An empty callable is replaced by the real browser search or script runner, so both members can
// be called without a check.
StreamAnalyzeStep::StreamAnalyzeStep(utils::event_loop::AsyncContext* owner,
                                     event::EventManager* events, core::EngineData* data,
                                     test::RunState* run_state, step_manager::StepId successor,
                                     BrowserLocator locate_browser,
                                     stream::RunInjections run_injections)
    : InterruptibleStep(owner, events, data, run_state, successor),
      locate_browser_(locate_browser ? std::move(locate_browser)
                                     : BrowserLocator(&browser::findBrowserExecutable)),
      run_injections_(run_injections ? std::move(run_injections)
                                     : stream::RunInjections(&stream::runInjections)) {}

// Uses the configured fetching time-out, in milliseconds, once there is a test; before that the
// base class's value stands.
std::chrono::milliseconds StreamAnalyzeStep::timeout() const {
    const auto& test = data().test;
    if (!test) {
        return InterruptibleStep::timeout();
    }
    return std::chrono::milliseconds(test->config.stream.fetchingTimeout.value);
}

// Lets each ending name its event and its next step in one expression, the event going out first.
StreamAnalyzeStep::Result StreamAnalyzeStep::report(event::EventId event,
                                                    step_manager::StepId next) {
    events().emit(event);
    return next;
}

// Parses the page's answer in three stages, each with its own error text. It also stores the
// script log, so it is not a pure parser and needs a stream plan in the run state.
std::expected<stream::StreamMap, std::string> StreamAnalyzeStep::parseInjectionResult(
    const std::string& text) {
    auto answer = web_service::get_streams::parse_page_result(text);
    if (!answer) {
        return std::unexpected("failed parse injection result: " + answer.error());
    }
    std::string js_log = answer->jsLog.value_or("");
    logging::loggers::step()->debug("js log {}", js_log);
    // Copied here and moved on the next line, so the order matters. Both come before the check for
    // streams, so an answer without streams still leaves its log behind.
    data().streamDocument.jsLog = js_log;
    run_state().streamPlan.value().jsLog = std::move(js_log);
    if (!answer->getStreamsResponse) {
        return std::unexpected("no get stream config");
    }
    auto streams = stream::toStreamMap(*answer->getStreamsResponse);
    if (!streams) {
        return std::unexpected("failed parsing streams");
    }
    return std::move(*streams);
}

utils::async::Task<StreamAnalyzeStep::Result> StreamAnalyzeStep::run() {
    auto& log = logging::loggers::step();
    const auto executable = locate_browser_();
    // Without a browser the test ends before the plan is touched.
    if (!executable) {
        log->error("Failed to find browser executable path: {}", executable.error());
        co_return report(event::compact_index(zelto::ZeltoEventTestStreamAnalyzeError),
                         step_manager::kTestEndStep);
    }
    // This reference is held across the wait below, so the plan must not be replaced while the
    // scripts run.
    test::StreamPlan& plan = run_state().streamPlan.value();
    stream::InjectionInputs inputs{.executable = *executable,
                                   .url = plan.video.url.text(),
                                   .commands = {},
                                   .os = data().device.os,
                                   .osVersion = data().device.osVersion};
    // The commands keep the order of the reply's scripts.
    for (const web_service::Injection& injection : plan.video.injections) {
        inputs.commands.push_back(browser::injection::toInjectionCommand(injection));
    }

    // `inputs` is moved away here and must not be used below.
    browser::injection::Result result = co_await run_injections_(this, std::move(inputs));
    // Stored before the result is examined, so a failed run keeps its browser log too. The plan
    // gets a copy first, then the document takes the original.
    plan.browserLog = result.log;
    data().streamDocument.browserConsole = std::move(result.log);
    log->debug("browser log {}", plan.browserLog);

    if (result.value) {
        // The runner can succeed and its text still be unusable; that ends the test like a script
        // failure.
        auto streams = parseInjectionResult(*result.value);
        if (!streams) {
            log->error("{}", streams.error());
            co_return report(event::compact_index(zelto::ZeltoEventTestStreamAnalyzeError),
                             step_manager::kTestEndStep);
        }
        plan.streams = std::move(*streams);
        co_return report(event::compact_index(zelto::ZeltoEventTestStreamFetchReady),
                         step_manager::kStreamResolutionsStep);
    }
    // Only the two page-loading errors, each with its own event, go on to the set-config step.
    switch (result.value.error()) {
        case InjectionError::PageLoadFailed:
            co_return report(event::compact_index(zelto::ZeltoEventTestStreamFetchFailure),
                             step_manager::kStreamSetConfigStep);
        case InjectionError::HttpError:
            co_return report(event::compact_index(zelto::ZeltoEventTestStreamFetchError),
                             step_manager::kStreamSetConfigStep);
        // These leave no usable answer from the scripts and share one event.
        case InjectionError::BrowserNotStarted:
        case InjectionError::PlaceholderFailed:
        case InjectionError::ScriptFailed:
        case InjectionError::WaitTimeout:
        case InjectionError::NoResult:
            co_return report(event::compact_index(zelto::ZeltoEventTestStreamAnalyzeError),
                             step_manager::kTestEndStep);
        // An error not listed above ends the test without an event.
        default:
            co_return step_manager::kTestEndStep;
    }
}

}  // namespace test_manager::step
