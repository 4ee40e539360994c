// browser::BrowserSession: one headless browser run, driven from an engine
// loop thread. The session starts a thread of its own, the browser thread,
// which creates the browser with page_probe::create, becomes its library
// thread and blocks in Browser::run; every listener operation and every task
// posted to the browser runs there.
//
// A run always goes: find the executable, build the session with its
// listener, await waitStarted(), work with the page (the listener's latches,
// tasks posted through the listener), await stop(), and only then destroy the
// session, then the listener.
//
//   starting (thread made, create running)
//     --create fails--> ended (start latch 3, ready latch 3)
//     --create succeeds--> started (start latch 0, the task loop runs)
//   started --on_browser_ready--> ready (ready latch 0)
//   started/ready --stop()--> stopping (Browser::stop) --run returns--> ended
//   a run that returns before the browser was ready resolves the ready latch
//   with 3 (the child died), so nothing waits for it for ever.
// stop() may come at any point, also while create is still running: the
// browser thread then stops the browser right after create (see
// BrowserListenerBase), and stop() completes once the thread has ended.
//
// All logging goes to the "browser" logger.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/api/engine/view_container.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/threads/worker_thread.h"
#include "engine/tests/browse/browser/session_options.h"
#include "headless/libpage_probe/page_probe.h"

namespace zelto {
class EventLoopDelegate;
}

namespace browser {

class BrowserListenerBase;
class BrowserSession;

// What the browser thread gets, copied into it when it starts.
struct BrowserThreadConfig {
    std::string url;                   // the page, UTF-8
    std::filesystem::path executable;  // the headless shell's full path
    SessionOptions options;
    page_probe::ImageConfig image;  // the browser window's size
    BrowserSession* session;
    BrowserListenerBase* listener;
};

class BrowserSession : public utils::event_loop::AsyncContext {
public:
    // Starts the browser thread at once on `url`, in a window of `image`'s
    // size. `listener` and `loop` (the calling thread's loop, where the
    // latches resume) outlive the session; the session is a child of
    // `parent`. Throws std::system_error (resource_unavailable_try_again)
    // when the thread cannot be started.
    BrowserSession(std::string url, page_probe::ImageConfig image, SessionOptions options,
                   std::filesystem::path executable, BrowserListenerBase& listener,
                   zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent);
    // The browsing test's form: the window takes the view's width and height.
    BrowserSession(std::string url, const zelto::ViewContainer::ImageConfig& view,
                   SessionOptions options, std::filesystem::path executable,
                   BrowserListenerBase& listener, zelto::EventLoopDelegate& loop,
                   utils::event_loop::AsyncContext* parent);
    // The same two with defaultSessionOptions().
    BrowserSession(std::string url, page_probe::ImageConfig image, std::filesystem::path executable,
                   BrowserListenerBase& listener, zelto::EventLoopDelegate& loop,
                   utils::event_loop::AsyncContext* parent);
    BrowserSession(std::string url, const zelto::ViewContainer::ImageConfig& view,
                   std::filesystem::path executable, BrowserListenerBase& listener,
                   zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent);
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;
    // Runs end with stop(); a session destroyed without it stops the browser
    // and blocks until its thread has ended.
    ~BrowserSession() override;

    // 0 when the browser is ready, 3 when it could not be created or ended
    // before it was ready, or the reason that cancelled the wait (the browser
    // then keeps running until stop). Once per session.
    utils::async::Task<utils::event_loop::ResumeReason> waitStarted();
    // Stops the browser (now, or right after create when that is still
    // running) and completes once the browser thread has ended and been
    // joined. Not cut short by a cancel. A second call completes at once.
    utils::async::Task<void> stop();

    // Browser thread: page_probe::create with the thread's configuration.
    static std::expected<page_probe::Browser, page_probe::BrowserErrorCode> createBrowser(
        const BrowserThreadConfig& config);

private:
    using Latch = utils::event_loop::AsyncLatch<utils::event_loop::ResumeReason>;

    static void runBrowserThread(const BrowserThreadConfig& config);
    static void resolveStarted(void* session);

    BrowserListenerBase* listener_;
    // 0 once the browser's task loop runs; 3 when create failed or the run
    // ended first.
    Latch start_latch_;
    // Last: destroyed (and joined) before anything the thread touches.
    std::unique_ptr<utils::event_loop::WorkerThread<void>> worker_;
};

}  // namespace browser
