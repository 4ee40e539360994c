// Step 30, a video whose streams are found inside its page: the page opens in
// a headless browser, the configuration's scripts run in it
// (browser::injection::Manager) and the last one answers
//   {"getStreamsResponse": {...a getStreams reply...}, "jsLog": "..."}
// whose streams become the run's ("direct" transport: no manifest here).
//
//   no headless shell                          36230, 36
//   answer not JSON, no "getStreamsResponse",
//   stream list refused                        36230, 36 (the reason logged)
//   page did not load                          36140, 31
//   page answered with an HTTP error           36130, 31
//   browser, placeholder, script, wait time-out
//   or no answer                               36230, 36
//   interrupted, page reloaded                 36
//   otherwise                                  36110, 32
// The page's console and the scripts' own log are kept in the stream plan
// and for the result document. Time-out: the stream settings'
// fetchingTimeout.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/stream/injection_run.h"
#include "engine/steps/stream/stream_step_infos.h"
#include "engine/tests/stream/stream_info.h"

namespace test_manager::step {

class StreamAnalyzeStep final : public step_manager::InterruptibleStep<kStreamAnalyzeInfo> {
public:
    // Where the headless shell is; browser::findBrowserExecutable in a run.
    using BrowserLocator = std::function<std::expected<std::filesystem::path, std::string>()>;

    // `locate_browser` and `run_injections` replace the defaults (tests).
    StreamAnalyzeStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                      core::EngineData* data, test::RunState* run_state,
                      step_manager::StepId successor, BrowserLocator locate_browser = {},
                      stream::RunInjections run_injections = {});

    std::chrono::milliseconds timeout() const override;
    utils::async::Task<Result> run() override;

    // The scripts' answer: its "jsLog" (empty when absent) goes to the plan
    // and the result document whatever else it holds. Errors: "failed parse
    // injection result: {}", "no get stream config", "failed parsing streams".
    std::expected<stream::StreamMap, std::string> parseInjectionResult(const std::string& text);

private:
    // Emits `event` and yields `next`.
    Result report(event::EventId event, step_manager::StepId next);

    BrowserLocator locate_browser_;
    stream::RunInjections run_injections_;
};

}  // namespace test_manager::step
