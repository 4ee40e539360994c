// The browser thread of a run and the loop side that waits for it.
#include "engine/tests/browse/browser/browser_session.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browser/browser_listener_base.h"

namespace browser {

using utils::event_loop::ResumeReason;

BrowserSession::BrowserSession(std::string url, page_probe::ImageConfig image,
                               SessionOptions options, std::filesystem::path executable,
                               BrowserListenerBase& listener, zelto::EventLoopDelegate& loop,
                               utils::event_loop::AsyncContext* parent)
    : AsyncContext(parent), listener_(&listener), start_latch_(loop, this) {
    BrowserThreadConfig config{
        std::move(url), std::move(executable), std::move(options), image, this, &listener};
    // The worker has no parent: its completion wait is stop()'s join, which
    // must not be cut short while the thread still runs.
    worker_ = utils::event_loop::WorkerThread<void>::start(
        loop, [config = std::move(config)] { runBrowserThread(config); }, nullptr);
}

BrowserSession::BrowserSession(std::string url, const zelto::ViewContainer::ImageConfig& view,
                               SessionOptions options, std::filesystem::path executable,
                               BrowserListenerBase& listener, zelto::EventLoopDelegate& loop,
                               utils::event_loop::AsyncContext* parent)
    : BrowserSession(std::move(url), page_probe::ImageConfig{view.width, view.height},
                     std::move(options), std::move(executable), listener, loop, parent) {}

BrowserSession::BrowserSession(std::string url, page_probe::ImageConfig image,
                               std::filesystem::path executable, BrowserListenerBase& listener,
                               zelto::EventLoopDelegate& loop,
                               utils::event_loop::AsyncContext* parent)
    : BrowserSession(std::move(url), image, defaultSessionOptions(), std::move(executable),
                     listener, loop, parent) {}

BrowserSession::BrowserSession(std::string url, const zelto::ViewContainer::ImageConfig& view,
                               std::filesystem::path executable, BrowserListenerBase& listener,
                               zelto::EventLoopDelegate& loop,
                               utils::event_loop::AsyncContext* parent)
    : BrowserSession(std::move(url), view, defaultSessionOptions(), std::move(executable), listener,
                     loop, parent) {}

BrowserSession::~BrowserSession() {
    if (worker_) {
        listener_->request_stop();
        worker_.reset();
    }
}

utils::async::Task<ResumeReason> BrowserSession::waitStarted() {
    const ResumeReason started = co_await start_latch_;
    if (started != ResumeReason::Ok) {
        co_return started;
    }
    co_return co_await listener_->ready_latch();
}

utils::async::Task<void> BrowserSession::stop() {
    if (!worker_) {
        co_return;
    }
    listener_->request_stop();
    co_await utils::event_loop::joinWorkerThread(worker_);
    worker_.reset();
}

std::expected<page_probe::Browser, page_probe::BrowserErrorCode> BrowserSession::createBrowser(
    const BrowserThreadConfig& config) {
    // A folder whose name is no valid UTF-8 cannot be handed to the library.
    std::wstring executable;
    try {
        executable = config.executable.wstring();
    } catch (const std::exception&) {
        return std::unexpected(page_probe::BrowserErrorCode::LaunchFailed);
    }
    const page_probe::BrowserOptions options = config.options.view();
    auto created = page_probe::create(executable.c_str(), config.url.c_str(), config.image,
                                      *config.listener, options);
    if (created.has_error) {
        return std::unexpected(created.error.code);
    }
    return std::move(created.value);
}

void BrowserSession::resolveStarted(void* session) {
    static_cast<BrowserSession*>(session)->start_latch_.resume(ResumeReason::Ok);
}

void BrowserSession::runBrowserThread(const BrowserThreadConfig& config) {
    BrowserListenerBase& listener = *config.listener;
    // However the thread ends (a failed create, the end of run, an exception),
    // nothing is left waiting for ever. Both latches fire once, so this only
    // reaches a run whose browser never became ready (the child died first).
    struct Settle {
        BrowserListenerBase& listener;
        Latch& started;
        ~Settle() {
            listener.ready_latch().resume(ResumeReason::Error);
            started.resume(ResumeReason::Error);
        }
    } settle{listener, config.session->start_latch_};

    auto created = createBrowser(config);
    if (!created) {
        logging::loggers::browser()->error("Failed to start browser ({}): {}",
                                           config.executable.string(),
                                           static_cast<std::uint32_t>(created.error()));
        return;
    }
    page_probe::Browser& browser = *created;
    listener.attach_browser(&browser);
    // Detached before the browser is destroyed (with `created`, which waits
    // for the child), also when run throws.
    struct Detach {
        BrowserListenerBase& listener;
        ~Detach() { listener.detach_browser(); }
    } detach{listener};
    // The first work of the task loop: once it runs, the loop is running.
    browser.post_task(page_probe::Function<>{&resolveStarted, config.session});
    browser.run();
    listener.on_run_ended();
}

}  // namespace browser
