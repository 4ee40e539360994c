// test_manager::web_stream::Manager: one run of the web player page in a
// headless browser, on the engine loop thread.
//
//   view from the host (default size) -> pixel converter -> listener ->
//   browser session on the page's data: URL, with the player script and the
//   page's base URL -> wait for the browser (at most the start limit) ->
//   play until the run ends -> stop handling messages -> stop the browser
//
//   how the run ends                                       status
//   the page's final statistics (PlayerEvents, 36510)      0
//   the step was interrupted                               1
//   the browser did not start within the start limit       2
//   no view, a view of size 0 or of an unknown pixel
//   format ("Failed to allocate sws context"), the browser
//   did not start, the page failed to load, the browser
//   ended on its own, a page event with a failing status    3
// The view is given back (release) on every path, last.
//
// The page keeps a value in the engine across its reloads: "setEngineStorage"
// stores it, "getEngineStorage" runs the definition's engine-storage script
// with it (escaped) in the page. Each run starts with "{}". Logs go to
// "test_manager.web_stream".
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/run/stream_plan.h"
#include "engine/tests/web_stream/browser_listener.h"
#include "engine/tests/web_stream/js_message.h"

namespace zelto {
class EventLoopDelegate;
class ViewContainer;
}  // namespace zelto

namespace test_manager::web_stream {

class PlayerEvents;

inline constexpr std::string_view kInitialEngineStorage = "{}";

// One engine-storage script handed to the browser thread. The manager keeps
// it until the browser thread has run it (`done`), or until the manager is
// destroyed, after the browser has stopped, for one that never ran.
struct EngineStorageScript {
    std::string script;
    browser::BrowserListenerBase* browser;
    std::atomic<bool> done{false};
};

class Manager : public utils::event_loop::AsyncContext, public MessageHandler {
public:
    using ViewFactory = std::function<zelto::ViewContainer*(std::uint32_t, std::uint32_t)>;

    struct Result {
        utils::event_loop::ResumeReason status = utils::event_loop::ResumeReason::Ok;
        std::string jsLog;           // the page's last "jsLog"
        std::string browserConsole;  // the page's console, one line per message
    };

    // `settings`, `player` and `events` outlive the manager; `loop` is the
    // calling thread's. The manager is a child of `parent` (the player
    // context), whose cancel ends the run.
    Manager(utils::event_loop::AsyncContext* parent, std::filesystem::path executable,
            const zelto::pimpl::TestConfigStream& settings, const test::WebPlayer& player,
            std::string pageUrl, std::string script, PlayerEvents& events,
            zelto::EventLoopDelegate& loop);
    ~Manager() override;

    // `views` lives until the task completes. The browser is always stopped
    // before the task completes.
    utils::async::Task<Result> run(const ViewFactory& views);

    void cancel(utils::event_loop::ResumeReason reason) override;

    void handleJsAction(std::string_view text, browser::BrowserListenerBase& browser) override;
    void browserFailed() override;
    void handleJsEvent(const browser::JsMessage& message);

    virtual void storeEngineStorage(std::string_view value);
    virtual void pushEngineStorage(browser::BrowserListenerBase& browser);

    const std::string& pageLog() const { return page_log_; }
    const std::string& engineStorage() const { return engine_storage_; }
    // Engine-storage scripts handed to the browser and still held.
    std::size_t heldStorageScripts() const { return storage_scripts_.size(); }

private:
    std::filesystem::path executable_;
    const zelto::pimpl::TestConfigStream* settings_;
    const test::WebPlayer* player_;
    std::string page_url_;
    std::string script_;
    PlayerEvents* events_;
    zelto::EventLoopDelegate* loop_;
    std::string page_log_;
    std::string engine_storage_{kInitialEngineStorage};
    // The first reason that cancelled the run, also one that came while the
    // browser was still starting.
    std::optional<utils::event_loop::ResumeReason> ended_;
    // Resolved with 3 from the browser thread (load error, browser gone).
    utils::event_loop::AsyncLatch<utils::event_loop::ResumeReason> failed_;
    std::list<std::unique_ptr<EngineStorageScript>> storage_scripts_;
};

// Browser thread: runs a posted EngineStorageScript in the page and logs its
// answer ("executing engine storage script: {}", "engine storage get result {}").
void runEngineStorageScript(void* script);

}  // namespace test_manager::web_stream
