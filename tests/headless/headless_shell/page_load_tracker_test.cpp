// Page-load measures from the order in which chromium's events arrive.
#include "page_load_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using headless_shell::PageLoadTracker;
using headless_shell::PageResult;

constexpr const char* kFrame = "MAIN";

// A tracker whose reports are recorded.
struct Recorder {
    std::vector<PageResult> loaded;
    std::vector<std::string> failed;
    std::vector<std::string> paint_waits;
    PageLoadTracker tracker{
        kFrame, PageLoadTracker::Callbacks{
                    .loaded = [this](const PageResult& r) { loaded.push_back(r); },
                    .failed = [this](const std::string& e) { failed.push_back(e); },
                    .wait_for_paint = [this](const std::string& l) { paint_waits.push_back(l); },
                }};

    Recorder() { tracker.start(); }

    // A document request of `loader` at `at` seconds, answered with `status`.
    void document(const std::string& loader, double at, int status, const std::string& url,
                  std::int64_t bytes) {
        tracker.request_sent(loader, loader, kFrame, "Document", at, url);
        tracker.response_received(loader, status);
        tracker.lifecycle(kFrame, loader, "init", at + 0.05);
        tracker.request_finished(loader, bytes);
    }
};

TEST(PageLoadTracker, ReportsAtLoadAndPaintWhicheverComesLast) {
    struct Case {
        const char* name;
        bool paint_first;
    };
    for (const Case c : {Case{"paint before load", true}, Case{"paint after load", false}}) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.document("L1", 100.0, 200, "https://page.test/", 1000);
        // A part of the page, then the load event.
        r.tracker.request_sent("R2", "L1", kFrame, "Stylesheet", 100.1, "https://page.test/a.css");
        r.tracker.request_finished("R2", 500);
        if (c.paint_first) {
            r.tracker.lifecycle(kFrame, "L1", "firstContentfulPaint", 100.2);
            EXPECT_TRUE(r.loaded.empty());
            r.tracker.lifecycle(kFrame, "L1", "load", 100.3456);
        } else {
            r.tracker.lifecycle(kFrame, "L1", "load", 100.3456);
            EXPECT_TRUE(r.loaded.empty());
            EXPECT_EQ(r.paint_waits, std::vector<std::string>{"L1"});
            r.tracker.lifecycle(kFrame, "L1", "firstContentfulPaint", 100.2);
        }
        ASSERT_EQ(r.loaded.size(), 1u);
        EXPECT_EQ(r.loaded[0].loading_time, 346);  // from the document request
        EXPECT_EQ(r.loaded[0].first_contentful_paint, 200);
        EXPECT_EQ(r.loaded[0].bytes_transferred, 1500);
        EXPECT_EQ(r.loaded[0].status_code, 200);

        // Once per load: later events of the same load change nothing.
        r.tracker.lifecycle(kFrame, "L1", "load", 101.0);
        r.tracker.paint_wait_over("L1");
        EXPECT_EQ(r.loaded.size(), 1u);
        EXPECT_TRUE(r.failed.empty());
    }
}

TEST(PageLoadTracker, WithoutAPaintTheWaitEndsWithPaintZero) {
    Recorder r;
    r.document("L1", 10.0, 404, "https://page.test/missing", 300);
    r.tracker.lifecycle(kFrame, "L1", "load", 10.25);
    ASSERT_EQ(r.paint_waits, std::vector<std::string>{"L1"});
    EXPECT_TRUE(r.loaded.empty());
    // A wait for an older load does nothing.
    r.tracker.paint_wait_over("L0");
    EXPECT_TRUE(r.loaded.empty());
    r.tracker.paint_wait_over("L1");
    ASSERT_EQ(r.loaded.size(), 1u);
    EXPECT_EQ(r.loaded[0].loading_time, 250);
    EXPECT_EQ(r.loaded[0].first_contentful_paint, 0);
    EXPECT_EQ(r.loaded[0].status_code, 404);
}

TEST(PageLoadTracker, OnlyTheMainFrameAndRequestsFromItsDocumentOnCount) {
    PageLoadTracker::Callbacks callbacks;
    std::vector<PageResult> loaded;
    callbacks.loaded = [&](const PageResult& result) { loaded.push_back(result); };
    PageLoadTracker tracker(kFrame, callbacks);
    // The blank page the target opened with, before start().
    tracker.request_sent("B", "B", kFrame, "Document", 1.0, "about:blank");
    tracker.lifecycle(kFrame, "B", "init", 1.0);
    tracker.lifecycle(kFrame, "B", "firstContentfulPaint", 1.1);
    tracker.lifecycle(kFrame, "B", "load", 1.2);
    EXPECT_TRUE(loaded.empty());

    tracker.start();
    // A request still finishing from before the document request.
    tracker.request_sent("OLD", "B", kFrame, "XHR", 1.9, "https://page.test/old");
    tracker.request_sent("L1", "L1", kFrame, "Document", 2.0, "https://page.test/");
    tracker.request_finished("OLD", 70000);
    tracker.request_finished("L1", 1000);
    // A frame of the page: its document counts as a part, its events do not.
    tracker.request_sent("F1", "FL", "CHILD", "Document", 2.1, "https://frame.test/");
    tracker.request_finished("F1", 200);
    tracker.lifecycle("CHILD", "FL", "firstContentfulPaint", 2.15);
    tracker.lifecycle("CHILD", "FL", "load", 2.2);
    EXPECT_TRUE(loaded.empty());
    // A redirect of the document keeps its start.
    tracker.request_sent("L1", "L1", kFrame, "Document", 2.3, "https://page.test/next");
    tracker.lifecycle(kFrame, "L1", "firstContentfulPaint", 2.4);
    tracker.lifecycle(kFrame, "L1", "load", 2.5);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].loading_time, 500);
    EXPECT_EQ(loaded[0].bytes_transferred, 1200);
}

TEST(PageLoadTracker, ADocumentWithoutARequestStartsAtItsInit) {
    // A data: URL: no request or response, one loadingFinished under the
    // loader's id, and the status is taken as 200.
    Recorder r;
    r.tracker.lifecycle(kFrame, "D1", "init", 5.0);
    r.tracker.request_finished("D1", 104);
    r.tracker.lifecycle(kFrame, "D1", "load", 5.1);
    r.tracker.lifecycle(kFrame, "D1", "firstContentfulPaint", 5.125);
    ASSERT_EQ(r.loaded.size(), 1u);
    EXPECT_EQ(r.loaded[0].loading_time, 100);
    EXPECT_EQ(r.loaded[0].first_contentful_paint, 125);
    EXPECT_EQ(r.loaded[0].bytes_transferred, 104);
    EXPECT_EQ(r.loaded[0].status_code, 200);
}

TEST(PageLoadTracker, AFailedDocumentIsReportedOnceAndItsErrorPageIsNoLoad) {
    Recorder r;
    r.tracker.request_sent("L1", "L1", kFrame, "Document", 1.0, "http://127.0.0.1:9/");
    r.tracker.request_failed("L1", "net::ERR_CONNECTION_REFUSED", false);
    // The navigation's answer says the same.
    r.tracker.navigation_failed("L1", "net::ERR_CONNECTION_REFUSED");
    // Chromium's error page loads under the same loader.
    r.tracker.lifecycle(kFrame, "L1", "init", 1.1);
    r.tracker.lifecycle(kFrame, "L1", "firstContentfulPaint", 1.2);
    r.tracker.lifecycle(kFrame, "L1", "load", 1.3);
    EXPECT_EQ(r.failed, std::vector<std::string>{"net::ERR_CONNECTION_REFUSED"});
    EXPECT_TRUE(r.loaded.empty());

    // The error page reloads the URL on its own, and fails again: not news.
    r.tracker.request_sent("L2", "L2", kFrame, "Document", 3.0, "http://127.0.0.1:9/");
    r.tracker.request_failed("L2", "net::ERR_CONNECTION_REFUSED", false);
    r.tracker.request_failed("L2", "net::ERR_ABORTED", true);
    EXPECT_EQ(r.failed.size(), 1u);

    // After a load that succeeded, the same failure is news again.
    r.document("L3", 4.0, 200, "https://page.test/", 10);
    r.tracker.lifecycle(kFrame, "L3", "firstContentfulPaint", 4.1);
    r.tracker.lifecycle(kFrame, "L3", "load", 4.2);
    EXPECT_EQ(r.loaded.size(), 1u);
    r.tracker.request_sent("L4", "L4", kFrame, "Document", 5.0, "http://127.0.0.1:9/");
    r.tracker.request_failed("L4", "net::ERR_CONNECTION_REFUSED", false);
    EXPECT_EQ(r.failed.size(), 2u);
}

TEST(PageLoadTracker, ReplacedNavigationsAreNoFailures) {
    Recorder r;
    r.tracker.request_sent("L1", "L1", kFrame, "Document", 1.0, "https://page.test/a");
    r.tracker.navigation_failed("L1", "net::ERR_ABORTED");
    r.tracker.request_failed("L1", "net::ERR_ABORTED", true);
    // A part of the page failing is not the page failing.
    r.tracker.request_sent("L2", "L2", kFrame, "Document", 2.0, "https://page.test/b");
    r.tracker.request_sent("I1", "L2", kFrame, "Image", 2.1, "https://page.test/x.png");
    r.tracker.request_failed("I1", "net::ERR_CONNECTION_REFUSED", false);
    EXPECT_TRUE(r.failed.empty());
    // The answer to a navigation can be the only word of its failure.
    r.tracker.navigation_failed("L3", "net::ERR_NAME_NOT_RESOLVED");
    EXPECT_EQ(r.failed, std::vector<std::string>{"net::ERR_NAME_NOT_RESOLVED"});
}

TEST(PageLoadTracker, EveryLoadOfTheMainFrameIsReported) {
    Recorder r;
    for (int i = 0; i < 3; ++i) {
        const std::string loader = "L" + std::to_string(i);
        const double start = 10.0 * (i + 1);
        r.document(loader, start, 200 + i, "https://page.test/", 100 * (i + 1));
        r.tracker.lifecycle(kFrame, loader, "firstContentfulPaint", start + 0.01);
        r.tracker.lifecycle(kFrame, loader, "load", start + 0.02);
    }
    ASSERT_EQ(r.loaded.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.loaded[i].status_code, 200 + i);
        EXPECT_EQ(r.loaded[i].bytes_transferred, 100 * (i + 1));
        EXPECT_EQ(r.loaded[i].loading_time, 20);
    }
}

}  // namespace
