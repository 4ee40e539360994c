// The browser warm-up: a throw-away browser run on a fixed page of the
// engine's web service, once before the browsing test's pages and before the
// web player's page. Its outcome is only logged (on "browser"); callers act
// on it only when it was interrupted (1).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/network/url/url.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/tests/browse/browser/browser_listener_base.h"

namespace browser {

inline constexpr std::chrono::milliseconds kWarmUpTimeout{30000};
inline constexpr page_probe::ImageConfig kWarmUpImage{128, 128};

// "https://<host>[:port]/": the host of `web_service_url` and its port when
// that override parses, else `web_service_host` without a port. An IPv6
// literal is written in brackets.
network::Url warmUpUrlFor(const std::string& web_service_host,
                          const std::optional<std::string>& web_service_url);

// The warm-up page, made from the deployment settings while the library
// loads (ZELTO_WEB_SERVICE_HOST, ZELTO_WEB_SERVICE_URL).
const network::Url& warmUpUrl();

// Resolves its page latch with 0 when the page loaded, 3 when it failed.
class WarmUpListener final : public BrowserListenerBase {
public:
    using PageLatch = utils::event_loop::AsyncLatch<utils::event_loop::ResumeReason>;

    WarmUpListener(zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent);

    void on_page_loaded(page_probe::PageResult result) override;
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode> error) override;

    PageLatch& page_latch() { return page_latch_; }

private:
    PageLatch page_latch_;
};

// Loads `url` (the warm-up page unless given) in a 128 x 128 browser for at
// most 30000 ms. Yields 0 when it loaded, the code of waitStarted when the
// browser did not start, else how the page wait ended (2 time-out, 3 load
// error, 1 interrupted). Logs "browser warm up succeed" (debug) or "browser
// warm up failed" (warn) once the browser started. Needs a current loop.
utils::async::Task<utils::event_loop::ResumeReason> warmUpBrowser(
    std::filesystem::path executable, utils::event_loop::AsyncContext* parent,
    network::Url url = warmUpUrl());

}  // namespace browser
