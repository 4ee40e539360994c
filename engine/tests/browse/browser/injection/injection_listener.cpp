// Page results of an injection run, from the browser thread to the loop.
#include "engine/tests/browse/browser/injection/injection_listener.h"

#include <utility>

namespace browser::injection::pimpl {

BrowserListener::BrowserListener(zelto::EventLoopDelegate& loop,
                                 utils::event_loop::AsyncContext* parent, LogSink* sink,
                                 PageCallback onPage)
    : BrowserListenerBase(loop, parent, sink), onPage_(std::move(onPage)), pageTasks_(&loop) {}

void BrowserListener::on_page_loaded(page_probe::PageResult result) {
    post(PageOutcome{result.status_code});
}

void BrowserListener::on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) {
    post(PageOutcome{std::nullopt});
}

void BrowserListener::on_run_ended() {
    post(PageOutcome{std::nullopt});
}

void BrowserListener::post(PageOutcome outcome) {
    // The task holds its own copy of the callback: the callback may end the
    // run, and with it this listener, before it returns.
    pageTasks_.post([callback = onPage_, outcome] { callback(outcome); });
}

}  // namespace browser::injection::pimpl
