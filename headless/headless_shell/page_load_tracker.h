// headless_shell::PageLoadTracker: the measures of each page load of the main
// frame, from DevTools' Network and Page events (their time stamps share one
// monotonic clock, in seconds).
//
// A load starts with the main frame's document request (or, for a document
// without a request such as a data: URL, with its "init" lifecycle event) and
// is reported once, when both the load event and the first contentful paint
// have been seen; when the paint has not come by the load event the shell
// waits a while (paint_wait_over) and reports a paint time of 0. Times count
// from the document request; bytes are those of every request made from the
// document request on; the status is the document's (200 for a document that
// came without an HTTP response). A failed document request is reported
// instead, once per load: the error page chromium shows then is not a load,
// and its automatic reloads of the same URL are not reported again until a
// load succeeds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace headless_shell {

struct PageResult {
    std::int64_t loading_time = 0;            // ms
    std::int64_t first_contentful_paint = 0;  // ms; 0 when none came
    std::int64_t bytes_transferred = 0;
    std::int32_t status_code = 0;
};

class PageLoadTracker {
public:
    struct Callbacks {
        std::function<void(const PageResult&)> loaded;
        std::function<void(const std::string& error)> failed;
        // The load event came before the paint: call paint_wait_over(loader)
        // after the wait unless the paint came first.
        std::function<void(const std::string& loader)> wait_for_paint;
    };

    PageLoadTracker(std::string main_frame, Callbacks callbacks);

    // Events before the first call are the blank page the target opened with
    // and are ignored.
    void start() { started_ = true; }

    // Network.requestWillBeSent.
    void request_sent(std::string_view request, std::string_view loader, std::string_view frame,
                      std::string_view type, double timestamp, std::string_view url);
    // Network.responseReceived.
    void response_received(std::string_view request, int status);
    // Network.loadingFinished.
    void request_finished(std::string_view request, std::int64_t encoded_length);
    // Network.loadingFailed; the main document's failure is reported unless
    // it was cancelled (replaced by another navigation).
    void request_failed(std::string_view request, std::string_view error, bool canceled);
    // The answer to Page.navigate when it carries an error text.
    void navigation_failed(std::string_view loader, std::string_view error);
    // Page.lifecycleEvent: "init", "load" and "firstContentfulPaint" count.
    void lifecycle(std::string_view frame, std::string_view loader, std::string_view name,
                   double timestamp);
    void paint_wait_over(std::string_view loader);

private:
    struct Load {
        std::string loader;
        std::string url;
        double start = 0;
        std::int32_t status = 200;
        std::int64_t bytes = 0;
        std::set<std::string, std::less<>> requests;
        std::optional<double> load;
        std::optional<double> paint;
        bool failed = false;
        bool reported = false;
    };

    void begin(std::string_view loader, double start, std::string_view url);
    void fail(std::string_view loader, std::string_view error);
    void report();

    std::string main_frame_;
    Callbacks callbacks_;
    bool started_ = false;
    std::optional<Load> current_;
    std::set<std::string, std::less<>> failed_loaders_;
    // URL of the last failed load while no load succeeded since.
    std::string last_failed_url_;
};

}  // namespace headless_shell
