// browser::injection::Manager: finds what a video page knows by running
// scripts inside it. The page opens in a headless browser of its own; once it
// has loaded, the commands run one after the other (each a load script, then
// a wait script polled until it answers); the last answer is the run's value.
// A page that loads again while a command waits restarts every command.
// Logs go to "browser.injection".
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/browse/browser/injection/command.h"
#include "engine/tests/browse/browser/script_runs.h"

namespace zelto {
class EventLoopDelegate;
}
namespace browser {
class BrowserListenerBase;
class BrowserSession;
}  // namespace browser

namespace browser::injection {

struct FillFailure;
struct PageOutcome;
struct RunState;

struct Result {
    std::expected<std::string, Error> value;
    // The page's console, one formatted line per message.
    std::string log;
};

class Manager : public utils::event_loop::AsyncContext {
public:
    // `url`, `osName` and `osVersion` belong to the caller and outlive the
    // manager; `loop` is the loop of the calling thread.
    Manager(utils::event_loop::AsyncContext* parent, std::filesystem::path executable,
            const std::string& url, zelto::EventLoopDelegate& loop, const std::string& osName,
            const std::string& osVersion);
    ~Manager() override;

    // `commands` stays alive until the task completes. The browser is always
    // stopped before the task completes.
    utils::async::Task<Result> run(const std::vector<Command>& commands);

private:
    using ScriptResult = std::expected<std::string, Error>;
    using PageReadyWait = utils::event_loop::AsyncAwaiter<utils::event_loop::ResumeReason>;

    // Empty once the browser is ready; Interrupted, or BrowserNotStarted.
    utils::async::Task<std::optional<Error>> waitBrowserStarted(BrowserSession& session);
    // The commands, again from the first after each reload of the page.
    static utils::async::Task<ScriptResult> runCommandsWithReload(RunState& state,
                                                                  BrowserListenerBase& browser);
    // One pass over the commands: the last one's answer.
    static utils::async::Task<ScriptResult> runCommands(RunState& state,
                                                        BrowserListenerBase& browser);
    // The load script once, then the wait script until it answers.
    static utils::async::Task<ScriptResult> runCommand(RunState& state, const Command& command,
                                                       const std::vector<std::string>& results,
                                                       BrowserListenerBase& browser);
    static std::expected<std::string, FillFailure> fillScript(
        const RunState& state, const std::string& script, const std::vector<std::string>& results);
    // The page callback, on the loop thread.
    static void onPageResult(RunState& state, PageReadyWait& pageReady, PageOutcome outcome);

    std::filesystem::path executable_;
    const std::string* url_;
    zelto::EventLoopDelegate* loop_;
    const std::string* osName_;
    const std::string* osVersion_;
};

}  // namespace browser::injection
