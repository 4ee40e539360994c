// The injection run: the page, its commands, their restarts on reload.
#include "engine/tests/browse/browser/injection/injection_manager.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browser/browser_session.h"
#include "engine/tests/browse/browser/injection/injection_listener.h"
#include "engine/tests/browse/browser/injection/placeholders.h"
#include "engine/tests/browse/browser/injection/run_state.h"
#include "engine/tests/browse/browser/page_log_sink.h"
#include "engine/tests/browse/browser/session_options.h"

namespace browser::injection {

namespace {

using std::chrono::steady_clock;
using utils::event_loop::ResumeReason;

// The page is never shown: the smallest window that lays it out as usual.
constexpr page_probe::ImageConfig kInjectionWindow{128, 128};

logging::NamedLogger& injectionLog() {
    return logging::loggers::browser_injection();
}

std::uint32_t errorNumber(Error error) {
    return static_cast<std::uint32_t>(error);
}

}  // namespace

Manager::Manager(utils::event_loop::AsyncContext* parent, std::filesystem::path executable,
                 const std::string& url, zelto::EventLoopDelegate& loop, const std::string& osName,
                 const std::string& osVersion)
    : AsyncContext(parent),
      executable_(std::move(executable)),
      url_(&url),
      loop_(&loop),
      osName_(&osName),
      osVersion_(&osVersion) {}

Manager::~Manager() = default;

utils::async::Task<Result> Manager::run(const std::vector<Command>& commands) {
    // Destroyed in reverse: the session (its thread joined) before the
    // listener, the listener (its undelivered page results withdrawn) before
    // what its callback reaches.
    RunState state(*loop_, this, commands, *osName_, *osVersion_);
    PageReadyWait pageReady(this);
    PageLogSink sink;
    pimpl::BrowserListener listener(*loop_, this, &sink, [&state, &pageReady](PageOutcome page) {
        onPageResult(state, pageReady, page);
    });
    BrowserSession session(*url_, kInjectionWindow, defaultSessionOptions(), executable_, listener,
                           *loop_, this);

    ScriptResult value{std::string()};
    if (const std::optional<Error> notStarted = co_await waitBrowserStarted(session)) {
        value = std::unexpected(*notStarted);
    } else {
        switch (co_await pageReady) {
            case ResumeReason::Ok:
                value = co_await runCommandsWithReload(state, listener);
                break;
            case ResumeReason::Interrupted:
                value = std::unexpected(Error::Interrupted);
                break;
            default:
                // Cut short from above for another reason (a time limit, say):
                // no page, so no answer either, rather than an empty one.
                value = std::unexpected(Error::NoResult);
                break;
        }
    }
    co_await session.stop();
    co_return Result{std::move(value), sink.takeText()};
}

utils::async::Task<std::optional<Error>> Manager::waitBrowserStarted(BrowserSession& session) {
    const ResumeReason code = co_await session.waitStarted();
    injectionLog()->info("{} {}", "wait_started", static_cast<int>(code));
    switch (code) {
        case ResumeReason::Ok:
            co_return std::nullopt;
        case ResumeReason::Interrupted:
            co_return Error::Interrupted;
        default:
            co_return Error::BrowserNotStarted;
    }
}

utils::async::Task<Manager::ScriptResult> Manager::runCommandsWithReload(
    RunState& state, BrowserListenerBase& browser) {
    for (;;) {
        ScriptResult outcome{std::string()};
        if (state.pageError) {
            outcome = std::unexpected(*state.pageError);
        } else {
            outcome = co_await runCommands(state, browser);
        }
        if (outcome) {
            co_return outcome;
        }
        // The page loaded again: every command again, on the new page.
        if (outcome.error() == Error::PageReloaded) {
            continue;
        }
        injectionLog()->info("stopped with error {}", errorNumber(outcome.error()));
        co_return outcome;
    }
}

utils::async::Task<Manager::ScriptResult> Manager::runCommands(RunState& state,
                                                               BrowserListenerBase& browser) {
    std::vector<std::string> results;
    for (const Command& command : *state.commands) {
        ScriptResult answer = co_await runCommand(state, command, results, browser);
        if (!answer) {
            co_return answer;
        }
        results.push_back(std::move(*answer));
    }
    if (results.empty()) {
        co_return std::unexpected(Error::NoResult);
    }
    co_return std::move(results.back());
}

utils::async::Task<Manager::ScriptResult> Manager::runCommand(
    RunState& state, const Command& command, const std::vector<std::string>& results,
    BrowserListenerBase& browser) {
    const auto loadScript = fillScript(state, command.loadScript, results);
    if (!loadScript) {
        co_return std::unexpected(Error::PlaceholderFailed);
    }
    const auto waitScript = fillScript(state, command.waitScript, results);
    if (!waitScript) {
        co_return std::unexpected(Error::PlaceholderFailed);
    }

    const ScriptResult loaded =
        co_await executeScript(state, *loadScript, browser, command.timeLimit);
    if (!loaded) {
        injectionLog()->error("injection failed {}", errorNumber(loaded.error()));
        co_return loaded;
    }
    injectionLog()->debug("injection result: {}", *loaded);

    // The limit is checked before each run of the wait script only, so the
    // phase may overrun it by a run's time-out and a pause.
    const steady_clock::time_point start = steady_clock::now();
    for (;;) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - start);
        if (waited >= command.timeLimit) {
            co_return std::unexpected(Error::WaitTimeout);
        }
        ScriptResult answer =
            co_await executeScript(state, *waitScript, browser, command.waitInterval);
        if (!answer) {
            injectionLog()->error("wait injection failed {}", errorNumber(answer.error()));
            // A wait script that missed its time-out gets another turn.
            if (answer.error() != Error::ScriptFailed) {
                co_return answer;
            }
        } else if (!answer->empty() && !isNullResult(*answer)) {
            injectionLog()->debug("wait injection result: {}", *answer);
            co_return answer;
        }

        utils::event_loop::AsyncTimer pause(command.waitInterval, &state);
        const ResumeReason paused = co_await pause;
        injectionLog()->debug(
            "waiting for result (total {}ms, {})",
            std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start)
                .count(),
            answer ? *answer : std::string("<unknown>"));
        switch (paused) {
            case ResumeReason::Ok:
                break;
            case ResumeReason::Interrupted:
                co_return std::unexpected(Error::Interrupted);
            case ResumeReason::NoResult:
                co_return std::unexpected(Error::PageReloaded);
            default:
                co_return std::unexpected(Error::NoResult);
        }
    }
}

std::expected<std::string, FillFailure> Manager::fillScript(
    const RunState& state, const std::string& script, const std::vector<std::string>& results) {
    return fillInjectionPlaceholders(script, results, *state.osName, *state.osVersion);
}

void Manager::onPageResult(RunState& state, PageReadyWait& pageReady, PageOutcome outcome) {
    if (!outcome.status) {
        state.pageError = Error::PageLoadFailed;
    } else if (*outcome.status >= 400) {
        state.pageError = Error::HttpError;
    } else {
        state.pageError.reset();
    }
    // Either the commands wait (a script run or a pause below the run state)
    // or nothing of them does, and only then can the run wait for the page.
    // Each cancel may resume the run to its end, so it is the last thing
    // touched here.
    if (state.linked()) {
        state.cancel(ResumeReason::NoResult);
        return;
    }
    // Resumes a run waiting for its page, or keeps the reason for the wait to
    // come (a page that loads before the browser reported ready).
    pageReady.cancel(ResumeReason::Ok);
}

}  // namespace browser::injection
