// The web player's messages from the browser thread to the engine loop.
#include "engine/tests/web_stream/browser_listener.h"

#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::web_stream {

namespace {

// Lowest console level that is repeated on the engine's logger; levels 0 and 1 stay in the page's
// own log.
constexpr std::uint32_t kConsoleWarning = 2;

}  // namespace

void PlayerLogSink::console(std::uint32_t level, const char* message, std::uint32_t line,
                            const char* source) {
    page_.console(level, message, line, source);
    if (level >= kConsoleWarning) {
        logging::loggers::test_manager_web_stream()->warn(
            "browser console: {}", browser::formatConsoleLine(message, line, source));
    }
}

void PlayerLogSink::browserLog(const char* text) {
    page_.browserLog(text);
}

BrowserListener::BrowserListener(zelto::EventLoopDelegate& loop, zelto::ViewContainer& view,
                                 const browser::FrameScaler& scaler,
                                 utils::event_loop::AsyncContext* parent, browser::LogSink* sink,
                                 MessageHandler& handler)
    : ViewBrowserListener(loop, view, scaler, parent, sink), handler_(&handler) {
    // Held in an optional so that stop() can destroy the pool, and the queued messages with it,
    // before the listener itself goes.
    messages_.emplace(&loop);
}

void BrowserListener::on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) {
    handler_->browserFailed();
}

// The text is copied because the task runs later on the loop, when the browser's pointer may no
// longer be valid. Holding the mutex across the check and the post keeps stop() from destroying
// the pool between them.
void BrowserListener::on_javascript_send_message(const char* message) {
    std::lock_guard lock(mutex_);
    if (stopped_ || message == nullptr) {
        return;
    }
    messages_->post([this, text = std::string(message)] { processJsMessage(text); });
}

// An end that follows stop() is expected and stays silent; only a browser that ends by itself
// counts as a failure.
void BrowserListener::on_run_ended() {
    if (!stopped()) {
        handler_->browserFailed();
    }
}

// Both steps share one lock, so a concurrent message is either posted before and withdrawn here,
// or sees the flag and is dropped. A second call changes nothing.
void BrowserListener::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Withdraws what is still queued; on the loop thread it waits for nothing.
    messages_.reset();
}

bool BrowserListener::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void BrowserListener::processJsMessage(const std::string& text) {
    // stopped() releases the mutex before the handler runs, which matters because the handler may
    // call stop(), and that locks the same non-recursive mutex.
    if (stopped()) {
        return;
    }
    logging::loggers::test_manager_web_stream()->debug("js message: {}", text);
    // Last: the handler may end the run, and with it this listener.
    handler_->handleJsAction(text, *this);
}

}  // namespace test_manager::web_stream
