// The browser warm-up run and its page.
#include "engine/tests/browse/browser/warm_up.h"

#include "engine/runtime/async/timed_wait.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"
#include "engine/tests/browse/browser/browser_session.h"

namespace browser {

using utils::event_loop::ResumeReason;

network::Url warmUpUrlFor(const std::string& web_service_host,
                          const std::optional<std::string>& web_service_url) {
    std::string host = web_service_host;
    std::optional<std::uint16_t> port;
    // Host and port are replaced together or not at all, so a port never joins the wrong host.
    // Only these two are taken from the override: its scheme and path give way to https and "/".
    if (web_service_url) {
        if (auto parsed = network::Url::parse(*web_service_url)) {
            host = std::string(parsed->host());
            port = parsed->port();
        }
    }
    // The port is held apart from the host, so a colon here marks an IPv6 literal: ::1 becomes
    // [::1], as a URL needs to tell the address from a port.
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    return network::Url("https", host, port, "/");
}

const network::Url& warmUpUrl() {
    // The settings are read once, on the first call; later calls return this same object even if
    // the settings have changed since.
    static const network::Url url =
        warmUpUrlFor(settings::web_service_host(), settings::web_service_url());
    return url;
}

WarmUpListener::WarmUpListener(zelto::EventLoopDelegate& loop,
                               utils::event_loop::AsyncContext* parent)
    : BrowserListenerBase(loop, parent, nullptr), page_latch_(loop, parent) {}

void WarmUpListener::on_page_loaded(page_probe::PageResult) {
    page_latch_.resume(ResumeReason::Ok);
}

void WarmUpListener::on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) {
    page_latch_.resume(ResumeReason::Error);
}

utils::async::Task<ResumeReason> warmUpBrowser(std::filesystem::path executable,
                                               utils::event_loop::AsyncContext* parent,
                                               network::Url url) {
    auto& log = logging::loggers::browser();
    log->debug("warming up browser with url {}...", url.text());
    zelto::EventLoopDelegate& loop = utils::event_loop::current_event_loop();
    // Declared before the session, which takes it by reference, so that it is destroyed after the
    // session.
    WarmUpListener listener(loop, parent);
    BrowserSession session(url.text(), kWarmUpImage, defaultSessionOptions(), std::move(executable),
                           listener, loop, parent);

    if (const ResumeReason started = co_await session.waitStarted(); started != ResumeReason::Ok) {
        co_await session.stop();
        co_return started;
    }
    WarmUpListener::PageLatch& page = listener.page_latch();
    // The latch is both what is awaited and what the time-out resumes, so a load, a load error and
    // a time-out all come out as one ResumeReason.
    const ResumeReason loaded = co_await utils::event_loop::wait_with_timeout(
        kWarmUpTimeout, page, &page, ResumeReason::Timeout);
    if (loaded != ResumeReason::Ok) {
        log->warn("browser warm up failed");
    } else {
        log->debug("browser warm up succeed");
    }
    // A failed or interrupted load also falls through to here: the session is stopped on every
    // path before the listener goes out of scope.
    co_await session.stop();
    co_return loaded;
}

}  // namespace browser
