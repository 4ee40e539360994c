// The child's events reach the listener on the library thread; a message that
// fails validation closes its connection and is logged with the interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_fixture.h"

namespace {

using namespace headless_test;

// The base class compares child processes and descriptors after the test body has returned, so
// each browser must be a local that is destroyed by then.
class Events : public BrowserTest {};

TEST_F(Events, ReachTheListenerAsTheChildSentThem) {
    RecordingListener listener;
    // A console step gives level, line, source and then the text, which may contain spaces or be
    // absent.
    page_probe::Browser browser = launch(
        "observe;loaded 120 80 5000 200;load-error;keys b=1,a=2,b=3;"
        "console 2 17 https://page.example/app.js a warning;console 0 1 d.js;send hi;log end",
        listener);
    // Must be set before run(): the listener stops the browser through this pointer when the line
    // "end" arrives.
    listener.browser = &browser;
    browser.run();

    EXPECT_EQ(listener.ready, 1);
    ASSERT_EQ(listener.loads.size(), 1u);
    EXPECT_EQ(listener.loads[0].loading_time, 120);
    EXPECT_EQ(listener.loads[0].first_contentful_paint, 80);
    EXPECT_EQ(listener.loads[0].bytes_transferred, 5000);
    EXPECT_EQ(listener.loads[0].status_code, 200);
    ASSERT_EQ(listener.load_errors.size(), 1u);
    EXPECT_EQ(listener.load_errors[0].first, page_probe::PageLoadErrorCode::LoadFailed);
    // A load error carries a code only; its message is null, so it must not be read as a string.
    EXPECT_EQ(listener.load_errors[0].second, nullptr);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // One message from the child becomes one call per key, after sorting and with the repeated "b"
    // dropped.
    EXPECT_EQ(listener.key_values, (Pairs{{"a", "2"}, {"b", "1"}}));
    ASSERT_EQ(listener.console.size(), 2u);
    EXPECT_EQ(listener.console[0].level, 2u);
    EXPECT_EQ(listener.console[0].line, 17u);
    EXPECT_EQ(listener.console[0].source, "https://page.example/app.js");
    EXPECT_EQ(listener.console[0].message, "a warning");
    EXPECT_EQ(listener.console[1].level, 0u);
    EXPECT_EQ(listener.console[1].message, "");
    EXPECT_EQ(listener.sent, std::vector<std::string>{"hi"});
}

// Answers a script, then stops the browser.
struct Probe {
    page_probe::Browser* browser;
    std::string result;

    // Static because the callback is a plain function pointer with a separate self pointer. The
    // text is copied into result before stop() is called.
    static void answered(void* self, const char* text) {
        auto* probe = static_cast<Probe*>(self);
        probe->result = text;
        probe->browser->stop();
    }
};

TEST_F(Events, ABadObserverMessageClosesTheObserverAndRunGoesOnUntilStop) {
    struct Case {
        const char* step;
        const char* logged;
    };
    const Case cases[] = {
        {"console 4 1 s.js too high", "OnConsoleMessage: level 4 out of range"},
        {"keys-unequal", "OnKeyValues: 2 keys with 1 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Declared before the browser so that it is in place when the child starts and is
        // destroyed only after the browser has gone.
        StderrCapture errors;
        RecordingListener listener;
        page_probe::Browser browser =
            launch(std::string("observe;") + c.step + ";log after;serve", listener);
        Probe probe{&browser, {}};
        // The script is sent once the browser is ready, and its answer calls stop(). Nothing else
        // stops this run: listener.browser stays null, so no log line can.
        listener.when_ready = [&] {
            browser.execute_javascript("probe", {&Probe::answered, &probe});
        };
        browser.run();
        EXPECT_EQ(probe.result, "result of probe") << "the Browser connection still works";
        EXPECT_TRUE(listener.console.empty());
        EXPECT_TRUE(listener.key_values.empty());
        // The line "after" was sent behind the bad message on the same connection, so its absence
        // shows that reading ended there.
        EXPECT_FALSE(listener.logged("after")) << "nothing is read after the bad message";
        EXPECT_TRUE(
            errors.has(std::string("Bad message on headless.mojom.BrowserObserver: ") + c.logged))
            << errors.text();
    }
}

TEST_F(Events, ABadReplyClosesTheBrowserConnectionAndEndsRun) {
    StderrCapture errors;
    RecordingListener listener;
    // The reply carries request id 999, which matches no request the library has made.
    page_probe::Browser browser = launch("observe;bad-reply;serve", listener);
    browser.run();  // no stop: the broken connection ends it
    // The browser did become ready, so the failure comes from the later reply and not from the
    // launch.
    EXPECT_EQ(listener.ready, 1);
    EXPECT_TRUE(errors.has("Bad message on headless.mojom.Browser: reply 999 answers no request"))
        << errors.text();
}

}  // namespace
