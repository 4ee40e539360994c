// Script runs in the page of a browser run.
#include "engine/tests/browse/browser/script_runs.h"

#include <algorithm>

#include "engine/runtime/async/timed_wait.h"
#include "engine/tests/browse/browser/browser_listener_base.h"

namespace browser::injection {

namespace {

using utils::event_loop::ResumeReason;

// Browser thread: the run's answer, unless the run has given up on it.
void deliver_answer(void* run, const char* text) {
    auto* pending = static_cast<PendingScript*>(run);
    if (!pending->finished.load()) {
        pending->answer.resume(std::string(text != nullptr ? text : ""));
    }
}

// Browser thread: the posted start of a run.
void start_script(void* run) {
    auto* pending = static_cast<PendingScript*>(run);
    if (page_probe::Browser* browser = pending->listener->browser()) {
        browser->execute_javascript(pending->script.c_str(),
                                    page_probe::Function<const char*>{&deliver_answer, pending});
    }
}

Error error_of(ResumeReason reason) {
    switch (reason) {
        case ResumeReason::Interrupted:
            return Error::Interrupted;
        case ResumeReason::NoResult:
            return Error::PageReloaded;
        default:
            return Error::ScriptFailed;
    }
}

}  // namespace

utils::async::Task<std::expected<std::string, Error>> executeScript(
    ScriptOwner& owner, std::string script, BrowserListenerBase& browser,
    std::chrono::milliseconds timeout) {
    auto& runs = owner.pendingScripts();
    runs.push_back(
        std::make_unique<PendingScript>(owner.loop(), &owner, browser, std::move(script)));
    PendingScript& run = *runs.back();
    browser.post_task(page_probe::Function<>{&start_script, &run});

    auto answer = co_await utils::event_loop::wait_with_timeout(timeout, run.answer, &run.answer,
                                                                ResumeReason::Timeout);
    run.finished.store(true);
    if (!answer) {
        co_return std::unexpected(error_of(answer.error()));
    }
    std::string text = std::move(*answer);
    // Only an answered run leaves the list; its answer has been delivered, so
    // the browser thread no longer touches it.
    std::erase_if(runs, [&run](const auto& entry) { return entry.get() == &run; });
    co_return text;
}

}  // namespace browser::injection
