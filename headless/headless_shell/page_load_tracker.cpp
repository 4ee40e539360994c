/*
 * Follows one main-frame load at a time in current_, matching events to it by loader id. A
 * document request or an "init" event replaces current_ with a fresh load, and an unreported older
 * one is simply abandoned. Network events add status and bytes until the load is reported, and
 * lifecycle events supply the two times that trigger report(). Failures go through fail(), whose
 * memory of loaders and the last URL suppresses repeats.
 */
#include "page_load_tracker.h"

#include <algorithm>
#include <cmath>

namespace headless_shell {
namespace {

// Rounded to the nearest millisecond, and never negative if the stamps are out of order: 12.0 to
// 12.3456 gives 346.
std::int64_t milliseconds_between(double from, double to) {
    return std::max<std::int64_t>(0, std::llround((to - from) * 1000.0));
}

}  // namespace

PageLoadTracker::PageLoadTracker(std::string main_frame, Callbacks callbacks)
    : main_frame_(std::move(main_frame)), callbacks_(std::move(callbacks)) {}

void PageLoadTracker::begin(std::string_view loader, double start, std::string_view url) {
    current_.emplace();
    current_->loader = loader;
    current_->start = start;
    current_->url = url;
}

void PageLoadTracker::request_sent(std::string_view request, std::string_view loader,
                                   std::string_view frame, std::string_view type, double timestamp,
                                   std::string_view url) {
    if (!started_) {
        return;
    }
    // The main document's request id equals its loader id; that equality is also what lets the
    // later response and failure events recognise it.
    const bool document = frame == main_frame_ && type == "Document" && request == loader;
    if (document) {
        if (current_ && current_->loader == loader) {
            // The start time is kept, so time spent on redirects counts towards the load.
            current_->url = url;  // a redirect: the load goes on
        } else {
            begin(loader, timestamp, url);
        }
    }
    // Requests of any frame are recorded, so subframe traffic counts too.
    if (current_ && !current_->reported) {
        current_->requests.emplace(request);
    }
}

void PageLoadTracker::response_received(std::string_view request, int status) {
    if (current_ && current_->loader == request) {
        current_->status = status;
    }
}

void PageLoadTracker::request_finished(std::string_view request, std::int64_t encoded_length) {
    if (current_ && !current_->reported &&
        (current_->loader == request || current_->requests.contains(request))) {
        current_->bytes += std::max<std::int64_t>(0, encoded_length);
    }
}

void PageLoadTracker::request_failed(std::string_view request, std::string_view error,
                                     bool canceled) {
    if (canceled || !current_ || current_->loader != request) {
        return;
    }
    fail(request, error);
}

// An aborted navigation is not treated as a failure, just as cancelled requests are not.
void PageLoadTracker::navigation_failed(std::string_view loader, std::string_view error) {
    if (!started_ || error == "net::ERR_ABORTED") {
        return;
    }
    fail(loader, error);
}

// The same failure can arrive both as a network event and as the answer to the navigation; the
// loader set lets only the first through. A loader that is not current has no known URL, so the
// repeated-URL test is skipped for it.
void PageLoadTracker::fail(std::string_view loader, std::string_view error) {
    if (failed_loaders_.contains(loader)) {
        return;
    }
    failed_loaders_.emplace(loader);
    std::string url;
    if (current_ && current_->loader == loader) {
        if (current_->reported) {
            return;
        }
        current_->failed = true;
        url = current_->url;
    }
    if (!url.empty() && url == last_failed_url_) {
        return;  // chromium's error page reloading it
    }
    last_failed_url_ = url;
    if (callbacks_.failed) {
        callbacks_.failed(std::string(error));
    }
}

void PageLoadTracker::lifecycle(std::string_view frame, std::string_view loader,
                                std::string_view name, double timestamp) {
    if (!started_ || frame != main_frame_ || failed_loaders_.contains(loader)) {
        return;
    }
    if (name == "init") {
        // When the document request already began this load, its earlier start time and URL must
        // not be overwritten.
        if (!current_ || current_->loader != loader) {
            begin(loader, timestamp, {});
        }
        return;
    }
    if (!current_ || current_->loader != loader || current_->reported || current_->failed) {
        return;
    }
    // Either order works: whichever of load and paint comes second reports. If load is first, the
    // owner is asked to start the wait.
    if (name == "load") {
        current_->load = timestamp;
        if (current_->paint) {
            report();
        } else if (callbacks_.wait_for_paint) {
            callbacks_.wait_for_paint(current_->loader);
        }
    } else if (name == "firstContentfulPaint") {
        current_->paint = timestamp;
        if (current_->load) {
            report();
        }
    }
}

// The wait may end after the paint was reported or a new load began; these tests make such a late
// call do nothing.
void PageLoadTracker::paint_wait_over(std::string_view loader) {
    if (current_ && current_->loader == loader && current_->load && !current_->reported &&
        !current_->failed) {
        report();
    }
}

// Needs current_ with its load time set. With start 10.0, paint 10.2 and load 10.5 it gives 200
// and 500 ms.
void PageLoadTracker::report() {
    Load& load = *current_;
    load.reported = true;
    PageResult result;
    result.loading_time = milliseconds_between(load.start, *load.load);
    result.first_contentful_paint = load.paint ? milliseconds_between(load.start, *load.paint) : 0;
    result.bytes_transferred = load.bytes;
    result.status_code = load.status;
    // A success ends the suppression, so a later failure of the same URL is reported again.
    last_failed_url_.clear();
    if (callbacks_.loaded) {
        callbacks_.loaded(result);
    }
}

}  // namespace headless_shell
