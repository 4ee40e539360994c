// The common behaviour of the engine's browser listeners.
#include "engine/tests/browse/browser/browser_listener_base.h"

#include "engine/tests/browse/browser/log_sink.h"

namespace browser {

using utils::event_loop::ResumeReason;

BrowserListenerBase::BrowserListenerBase(zelto::EventLoopDelegate& loop,
                                         utils::event_loop::AsyncContext* parent, LogSink* sink)
    : loop_(&loop), ready_latch_(loop, parent), sink_(sink) {}

BrowserListenerBase::~BrowserListenerBase() = default;

void BrowserListenerBase::on_browser_ready() {
    // The latch fires once, so the Error that the browser thread sends to it when it ends changes
    // nothing after this.
    ready_latch_.resume(ResumeReason::Ok);
}

void BrowserListenerBase::on_frame(const page_probe::Frame&, page_probe::Function<> release) {
    release();
}

void BrowserListenerBase::on_page_loaded(page_probe::PageResult) {}

void BrowserListenerBase::on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) {}

void BrowserListenerBase::on_key_values(const char*, const char*) {}

void BrowserListenerBase::on_console_message(std::uint32_t level, const char* message,
                                             std::uint32_t line, const char* source) {
    if (sink_ != nullptr) {
        sink_->console(level, message, line, source);
    }
}

void BrowserListenerBase::on_javascript_send_message(const char*) {}

void BrowserListenerBase::on_browser_log(const char* line) {
    if (sink_ != nullptr) {
        sink_->browserLog(line);
    }
}

bool BrowserListenerBase::post_task(page_probe::Function<> task,
                                    std::optional<std::uint64_t> delay_ms) {
    // Held across the call as well as the check, so detach_browser() cannot empty the slot, and
    // the browser cannot be destroyed, in between.
    std::lock_guard lock(browser_mutex_);
    if (browser_ == nullptr) {
        return false;
    }
    // Tests whether a delay was given, not its size: a delay of 0 still takes the delayed
    // overload.
    if (delay_ms) {
        browser_->post_task(task, *delay_ms);
    } else {
        browser_->post_task(task);
    }
    return true;
}

void BrowserListenerBase::attach_browser(page_probe::Browser* browser) {
    std::lock_guard lock(browser_mutex_);
    browser_ = browser;
    // A request_stop() that came first found no browser and left only this flag; one that comes
    // later finds the handle. The shared mutex leaves no gap between the two cases. The pointer
    // must not be null here.
    if (stop_requested_) {
        browser_->stop();
    }
}

void BrowserListenerBase::detach_browser() {
    // Waits for a post or stop under way on another thread. Afterwards neither can reach the
    // browser, so its owner may destroy it.
    std::lock_guard lock(browser_mutex_);
    browser_ = nullptr;
}

void BrowserListenerBase::request_stop() {
    std::lock_guard lock(browser_mutex_);
    // Never cleared again, so a listener serves a single run: a browser attached later would be
    // stopped at once.
    stop_requested_ = true;
    if (browser_ != nullptr) {
        browser_->stop();
    }
}

}  // namespace browser
