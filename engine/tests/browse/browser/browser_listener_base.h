// browser::BrowserListenerBase: the base of every engine listener of the
// headless browser. Its eight operations are called on the browser thread
// (the thread of a BrowserSession, inside Browser::run); what a run waits for
// reaches the run's loop thread through latches.
//
// It also holds the run's Browser handle for the other threads. The handle
// lives on the browser thread, from a successful create until Browser::run
// returns; a stop or a task that comes from the loop thread must not reach it
// after that. So the slot is guarded:
//
//   empty --browser thread: attach_browser--> attached --run returns:
//   detach_browser--> empty (for good)
//
// request_stop() (any thread) marks the stop and stops an attached browser;
// attach_browser carries out a stop marked before it, right after create, so
// a stop can never miss a browser that starts late. post_task() (any thread)
// reaches only an attached browser.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/resume_reason.h"
#include "headless/libpage_probe/page_probe.h"

namespace zelto {
class EventLoopDelegate;
}

namespace browser {

class LogSink;

class BrowserListenerBase : public page_probe::BrowserListener {
public:
    using ReadyLatch = utils::event_loop::AsyncLatch<utils::event_loop::ResumeReason>;

    // Built on the run's loop thread. `loop` is that thread's loop (latches
    // resolved elsewhere resume there); the ready latch is a child of
    // `parent`. `sink` is not owned and may be null (lines are dropped).
    BrowserListenerBase(zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent,
                        LogSink* sink);
    BrowserListenerBase(const BrowserListenerBase&) = delete;
    BrowserListenerBase& operator=(const BrowserListenerBase&) = delete;
    // Only after the run's BrowserSession has stopped (its thread joined).
    virtual ~BrowserListenerBase();

    // Resolves the ready latch with 0.
    void on_browser_ready() override;
    // Hands the frame back at once.
    void on_frame(const page_probe::Frame& frame, page_probe::Function<> release) override;
    void on_page_loaded(page_probe::PageResult result) override;
    // The error's message is freed with the error.
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode> error) override;
    void on_key_values(const char* key, const char* value) override;
    // To the sink's console, when there is a sink.
    void on_console_message(std::uint32_t level, const char* message, std::uint32_t line,
                            const char* source) override;
    void on_javascript_send_message(const char* message) override;
    // To the sink's browserLog, when there is a sink.
    void on_browser_log(const char* line) override;
    // Browser thread: Browser::run has returned, after a stop or because the
    // child went away on its own. Default: nothing.
    virtual void on_run_ended() {}

    zelto::EventLoopDelegate& loop() const { return *loop_; }
    // 0 once the browser reports ready; 3 when it could not be created or its
    // run ended before it was ready (BrowserSession resolves it then).
    ReadyLatch& ready_latch() { return ready_latch_; }
    LogSink* sink() const { return sink_; }

    // The attached browser, for code on the browser thread only (posted
    // tasks may call execute_javascript on it); null outside the run.
    page_probe::Browser* browser() const { return browser_; }
    // Runs `task` on the browser thread, after `delay_ms` when given. False
    // (and nothing posted) when no browser is attached. Any thread.
    bool post_task(page_probe::Function<> task, std::optional<std::uint64_t> delay_ms = {});

    // Browser thread: the handle between create and the end of run.
    void attach_browser(page_probe::Browser* browser);
    void detach_browser();
    // Any thread: stops the browser now or as soon as it is attached.
    void request_stop();

private:
    zelto::EventLoopDelegate* loop_;
    ReadyLatch ready_latch_;
    LogSink* sink_;

    mutable std::mutex browser_mutex_;
    page_probe::Browser* browser_ = nullptr;
    bool stop_requested_ = false;
};

}  // namespace browser
