// test_manager::browse::BrowseListener: the listener of one page of the
// browsing test. It shows the page's frames in the host's view (as
// browser::ViewBrowserListener) and tells the page run when the page is done
// and when its first frame arrived:
//   - on_page_loaded: the page latch gets the page's figures 1000 ms later
//     (a task posted to the browser thread with that delay), so the page's
//     last paints are still shown;
//   - on_page_load_error: the page latch gets reason 3 at once;
//   - on_frame: the first-frame latch gets 0, then the frame is shown.
// Both latches fire once; they are children of the page run.
#pragma once

#include <chrono>

#include "engine/runtime/async/async_latch.h"
#include "engine/tests/browse/browser/log_sink.h"
#include "engine/tests/browse/browser/view_browser_listener.h"

namespace test_manager::browse {

inline constexpr std::chrono::milliseconds kPageResultDelay{1000};

// Logs the shell's log lines on "test_manager.browse" ("browser log: {}",
// without trailing blanks and line ends); the page's console is dropped.
class BrowseLogSink final : public browser::LogSink {
public:
    BrowseLogSink() = default;

    void console(std::uint32_t level, const char* message, std::uint32_t line,
                 const char* source) override;
    void browserLog(const char* text) override;
};

class BrowseListener final : public browser::ViewBrowserListener {
public:
    using PageLatch = utils::event_loop::AsyncLatch<page_probe::PageResult>;
    using FrameLatch = utils::event_loop::AsyncLatch<utils::event_loop::ResumeReason>;

    BrowseListener(zelto::EventLoopDelegate& loop, zelto::ViewContainer& container,
                   const browser::FrameScaler& scaler, utils::event_loop::AsyncContext* parent);

    void on_frame(const page_probe::Frame& frame, page_probe::Function<> release) override;
    void on_page_loaded(page_probe::PageResult result) override;
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode> error) override;

    PageLatch& page_latch() { return page_latch_; }
    FrameLatch& first_frame_latch() { return first_frame_latch_; }

private:
    static void deliver_page_result(void* listener);

    PageLatch page_latch_;
    FrameLatch first_frame_latch_;
    BrowseLogSink sink_;
    // Browser thread only: the figures waiting for their delayed delivery.
    page_probe::PageResult loaded_{};
};

}  // namespace test_manager::browse
