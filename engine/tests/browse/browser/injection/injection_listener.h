// browser::injection::pimpl::BrowserListener: the listener of an injection
// run. Page results go from the browser thread to the run's loop thread as
// posted tasks that call the run's page callback (the end of the browser's
// run as a load failure); everything else is the base listener's (console
// lines to the sink, frames released at once).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/runtime/event_loop/queued_task_pool.h"
#include "engine/tests/browse/browser/browser_listener_base.h"

namespace browser::injection {

// The outcome of one page load.
struct PageOutcome {
    // The main document's HTTP status; empty when the page failed to load.
    std::optional<std::int32_t> status;
};

namespace pimpl {

class BrowserListener final : public BrowserListenerBase {
public:
    using PageCallback = std::function<void(PageOutcome)>;

    // `onPage` runs on `loop`'s thread, once per page result, in order.
    BrowserListener(zelto::EventLoopDelegate& loop, utils::event_loop::AsyncContext* parent,
                    LogSink* sink, PageCallback onPage);

    void on_page_loaded(page_probe::PageResult result) override;
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode> error) override;
    // The browser's run has returned: a page whose browser went away on its
    // own counts as failed to load, so no wait is left for a page that cannot
    // come. After a stop nobody waits for the page any more.
    void on_run_ended() override;

private:
    void post(PageOutcome outcome);

    PageCallback onPage_;
    // Last: results not yet delivered are withdrawn before anything they
    // reach is destroyed.
    utils::event_loop::QueuedTaskPool pageTasks_;
};

}  // namespace pimpl
}  // namespace browser::injection
