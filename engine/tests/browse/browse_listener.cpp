// The listener of one page of the browsing test.
#include "engine/tests/browse/browse_listener.h"

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/text.h"

namespace test_manager::browse {

using utils::event_loop::ResumeReason;

void BrowseLogSink::console(std::uint32_t, const char*, std::uint32_t, const char*) {}

void BrowseLogSink::browserLog(const char* text) {
    logging::loggers::test_manager_browse()->info("browser log: {}",
                                                  utils::trim_right(text != nullptr ? text : ""));
}

// The sink is handed to the base before it is constructed; the base only
// keeps its address, and the browser calls it only once the run started.
BrowseListener::BrowseListener(zelto::EventLoopDelegate& loop, zelto::ViewContainer& container,
                               const browser::FrameScaler& scaler,
                               utils::event_loop::AsyncContext* parent)
    : ViewBrowserListener(loop, container, scaler, parent, &sink_),
      page_latch_(loop, parent),
      first_frame_latch_(loop, parent) {}

void BrowseListener::on_frame(const page_probe::Frame& frame, page_probe::Function<> release) {
    first_frame_latch_.resume(ResumeReason::Ok);
    ViewBrowserListener::on_frame(frame, release);
}

void BrowseListener::on_page_loaded(page_probe::PageResult result) {
    loaded_ = result;
    post_task(page_probe::Function<>{&deliver_page_result, this},
              static_cast<std::uint64_t>(kPageResultDelay.count()));
}

void BrowseListener::on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) {
    page_latch_.resume(ResumeReason::Error);
}

void BrowseListener::deliver_page_result(void* listener) {
    auto* self = static_cast<BrowseListener*>(listener);
    self->page_latch_.resume(self->loaded_);
}

}  // namespace test_manager::browse
