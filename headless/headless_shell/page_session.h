// headless_shell::PageSession: the one page of the browser, driven over
// DevTools.
//
// prepare() opens a blank page target in the window's size and subscribes to
// what the library hears of it: lifecycle and network events (page-load
// measures), console and exceptions (Runtime) and the browser's own messages
// about the page (Log), a JPEG screencast decoded to BGRA frames (from the
// page's first paint on, see Screencast), and the binding
// window.pageProbeSend(text). observe() then installs the observe text to
// run in every document before its scripts, answers `ready` and loads the
// page. With a second URL that differs from the page's, the
// navigation goes to the second URL and its document request is answered
// with the page's (a data: URL), so the page runs with the second URL's
// origin.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data_url.h"
#include "devtools_connection.h"
#include "jpeg_frame_decoder.h"
#include "json_fields.h"
#include "page_events.h"
#include "page_load_tracker.h"
#include "poll_loop.h"
#include "shell_log.h"

namespace headless_shell {

inline constexpr std::string_view kPageBinding = "pageProbeSend";
// How long after the load event the first contentful paint is waited for.
inline constexpr std::chrono::milliseconds kPaintWait{3000};

// When the page's frames start. Capturing them while the page loads puts
// chromium's capture and JPEG work in the way of the page's first paint, and
// the paint comes later (the paint benchmark measures by how much). Until its
// first paint the page is blank, so the shell starts the screencast at the
// main frame's first paint, whose time is taken by then, or, for a page that
// never paints, once its load is reported or has failed; chromium sends the
// picture it shows at once. The other two are the benchmark's: frames from
// the start, and none.
enum class Screencast { kFromFirstPaint, kFromStart, kOff };

struct ObserveRequest {
    std::string url;
    std::string second_url;  // empty or equal to url: none
    std::string text;        // observe text; empty: none
};

class PageSession {
public:
    PageSession(PollLoop& loop, DevtoolsConnection& devtools, PageEvents& events,
                const ShellLog& log, Screencast screencast = Screencast::kFromFirstPaint);
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;
    ~PageSession();

    // Opens the page; `done` runs once, with chromium's error text or empty.
    void prepare(std::uint32_t width, std::uint32_t height,
                 std::function<void(const std::string& error)> done);
    // After prepare() succeeded.
    void observe(const ObserveRequest& request, std::function<void()> ready);
    // Runs `script` in the page's main frame; `done` gets the result text.
    void evaluate(const std::string& script, std::function<void(std::string)> done);

    // Every DevTools event; those of other sessions are ignored.
    void on_event(std::string_view method, const Json& params, std::string_view session);

private:
    // Sends every command to the page; `done` gets the first error, or empty
    // when all succeeded.
    void call_all(std::vector<std::pair<const char*, Json>> commands,
                  std::function<void(const std::string& error)> done);
    void attach(std::function<void(const std::string& error)> done);
    void subscribe(std::function<void(const std::string& error)> done);
    PageLoadTracker::Callbacks tracker_callbacks();
    void navigate(const std::string& url);
    void on_frame(const Json& params);
    void on_request_paused(const Json& params);

    PollLoop& loop_;
    DevtoolsConnection& devtools_;
    PageEvents& events_;
    const ShellLog& log_;
    std::string target_;
    std::string session_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::optional<PageLoadTracker> tracker_;
    std::optional<PollLoop::TimerId> paint_timer_;
    // The page's document, while the second URL's request waits for it.
    std::optional<DataUrl> substitute_;
    JpegFrameDecoder decoder_;
    void start_screencast();

    Screencast screencast_;
    bool screencast_started_ = false;
    bool observed_ = false;
};

}  // namespace headless_shell
