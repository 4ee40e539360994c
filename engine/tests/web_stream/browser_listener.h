// test_manager::web_stream::BrowserListener: the listener of the web player's
// browser. It shows the page in the host's view (browser::ViewBrowserListener)
// and hands the page's messages to the player run on the engine loop:
//
//   on_javascript_send_message (browser thread)   copied and posted to the
//       loop through the listener's pool, unless the listener is stopped
//   processJsMessage (loop)                       logs "js message: {}" and
//       gives the text to the handler, unless the listener is stopped
//   on_page_load_error, on_run_ended while not stopped (browser thread)
//       the handler's browserFailed
//
// stop() (loop thread, at the end of the run, before the browser is stopped)
// sets the stopped flag and withdraws the messages not yet handled: after it
// no message reaches the handler. The flag and the pool are guarded by one
// mutex, which the posting side holds while it posts.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/tests/browse/browser/page_log_sink.h"
#include "engine/tests/browse/browser/view_browser_listener.h"

namespace test_manager::web_stream {

// The web player page's console: kept and logged as every page's
// (browser::PageLogSink), and its warnings and errors logged again on
// "test_manager.web_stream" at warning level, "browser console: {}", where a
// host's log shows them. When the page's media fail, chromium's reason (a
// plain-http address it refuses, say) is said nowhere else.
class PlayerLogSink final : public browser::LogSink {
public:
    void console(std::uint32_t level, const char* message, std::uint32_t line,
                 const char* source) override;
    void browserLog(const char* text) override;

    // Once the run's browser has stopped.
    std::string takeText() { return page_.takeText(); }

private:
    browser::PageLogSink page_;
};

// What the listener hands its messages and failures to (the player run).
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    // Loop thread: one message of the page; `browser` reaches the page.
    virtual void handleJsAction(std::string_view text, browser::BrowserListenerBase& browser) = 0;
    // Any thread: the page failed to load or the browser ended on its own.
    virtual void browserFailed() = 0;
};

class BrowserListener final : public browser::ViewBrowserListener {
public:
    // `view`, `scaler`, `sink` and `handler` outlive the listener.
    BrowserListener(zelto::EventLoopDelegate& loop, zelto::ViewContainer& view,
                    const browser::FrameScaler& scaler, utils::event_loop::AsyncContext* parent,
                    browser::LogSink* sink, MessageHandler& handler);

    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode> error) override;
    void on_javascript_send_message(const char* message) override;
    void on_run_ended() override;

    // Loop thread: no message is handled from now on.
    void stop();
    bool stopped() const;

private:
    void processJsMessage(const std::string& text);

    MessageHandler* handler_;
    mutable std::mutex mutex_;
    bool stopped_ = false;
    std::optional<utils::event_loop::QueuedTaskPool> messages_;
};

}  // namespace test_manager::web_stream
