// The browser worker against the fake child: how a session starts, that every
// way of ending it ends without a hang and without a child left, and what the
// child is launched with.
#include "engine/tests/browse/browser/browser_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/browser/browser_listener_base.h"
#include "engine/tests/browse/recording_sink.h"

namespace {

using namespace std::chrono_literals;
using browse_test::Outcome;
using utils::event_loop::ResumeReason;

class BrowserSessionTest : public browse_test::BrowseTest {
protected:
    // A listener with a recording sink and a session on it, under `scope`.
    struct Run {
        Run(BrowserSessionTest& test, const std::filesystem::path& shell)
            : listener(test.loop.delegate(), &test.scope, &sink),
              session("http://page.example/", page_probe::ImageConfig{64, 32}, shell, listener,
                      test.loop.delegate(), &test.scope) {}

        zelto_test::RecordingSink sink;
        browser::BrowserListenerBase listener;
        browser::BrowserSession session;
    };

    utils::event_loop::AsyncScope scope;
};

TEST_F(BrowserSessionTest, WaitStartedTellsWhetherTheBrowserBecameReady) {
    struct Case {
        const char* name;
        std::filesystem::path shell;
        const char* script;
        ResumeReason started;
        const char* failure;  // the error logged, if any
    };
    // An engine folder whose name is no UTF-8: the library cannot be given it.
    const std::filesystem::path unnamable = "/nonexistent/\xff\xfe/headless_shell";
    const Case cases[] = {
        {"ready", browse_test::fake_shell(), "observe;serve", ResumeReason::Ok, nullptr},
        {"no headless shell", browse_test::missing_shell(), "observe;serve", ResumeReason::Error,
         "Failed to start browser (/nonexistent/headless_shell): 0"},
        {"a path the library cannot take", unnamable, "observe;serve", ResumeReason::Error, "): 1"},
        // The child dies before it answers: the run ends before the browser
        // was ready, which must not leave the wait hanging.
        {"child gone before ready", browse_test::fake_shell(), "exit 3", ResumeReason::Error,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::LogCapture::clear();
        auto env = script(c.script);
        Run run(*this, c.shell);

        EXPECT_EQ(finish(run.session.waitStarted()).value, c.started);
        finish(run.session.stop());
        EXPECT_EQ(zelto_test::LogCapture::contains("[browser] [error] Failed to start browser ("),
                  c.failure != nullptr);
        if (c.failure != nullptr) {
            EXPECT_TRUE(zelto_test::LogCapture::contains(c.failure));
        }
    }
}

TEST_F(BrowserSessionTest, StopEndsTheRunWhicheverStateItIsIn) {
    struct Case {
        const char* name;
        const char* script;
        // Cancel the constructing context before stopping, as an interrupted
        // step does while create may still be running.
        bool cancel_first;
        // Ask for the stop before the browser thread has its browser (a stop
        // during create, made certain): the thread must carry it out itself,
        // so a browser that never becomes ready ends before stop() is called.
        bool stop_before_create = false;
    };
    const Case cases[] = {
        {"right after construction", "observe;serve", false},
        {"a browser that never becomes ready", "observe-silent;serve", false},
        {"after the constructing context was cancelled", "observe;serve", true},
        {"a child that never answers, context cancelled", "observe-silent;serve", true},
        {"asked for before create returned", "observe-silent;serve", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = script(c.script);
        utils::event_loop::AsyncScope owner(&scope);
        zelto_test::RecordingSink sink;
        browser::BrowserListenerBase listener(loop.delegate(), &owner, &sink);
        if (c.stop_before_create) {
            listener.request_stop();
        }
        browser::BrowserSession session("http://page.example/", page_probe::ImageConfig{64, 32},
                                        browse_test::fake_shell(), listener, loop.delegate(),
                                        &owner);
        if (c.cancel_first) {
            owner.cancel(ResumeReason::Interrupted);
            EXPECT_EQ(finish(session.waitStarted()).value, ResumeReason::Interrupted);
        }
        if (c.stop_before_create) {
            EXPECT_EQ(finish(session.waitStarted()).value, ResumeReason::Error);
        }
        finish(session.stop());
        EXPECT_FALSE(headless_test::has_children());
    }
}

TEST_F(BrowserSessionTest, AChildKilledDuringTheRunEndsIt) {
    auto env = script("observe;pid;serve");
    Run run(*this, browse_test::fake_shell());
    ASSERT_EQ(finish(run.session.waitStarted()).value, ResumeReason::Ok);
    ASSERT_TRUE(loop.run_until([&] { return run.sink.after("pid ").has_value(); }));

    ASSERT_EQ(::kill(std::stoi(*run.sink.after("pid ")), SIGKILL), 0);
    finish(run.session.stop());
}

// Holds the browser thread in on_browser_ready until the child has ended, so
// that the library meets the closed Browser connection before it has read
// anything on the observer.
class ReadyAfterTheChildEnded final : public browser::BrowserListenerBase {
public:
    using BrowserListenerBase::BrowserListenerBase;

    void on_browser_ready() override {
        siginfo_t ended{};
        // WNOWAIT: the library still reaps its child itself.
        while (::waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        BrowserListenerBase::on_browser_ready();
    }
};

TEST_F(BrowserSessionTest, WhatTheChildSentBeforeItWentAwayReachesTheSink) {
    auto env = script("observe;console 2 7 page.js last words;log end;exit 0");
    zelto_test::RecordingSink sink;
    ReadyAfterTheChildEnded listener(loop.delegate(), &scope, &sink);
    browser::BrowserSession session("http://page.example/", page_probe::ImageConfig{64, 32},
                                    browse_test::fake_shell(), listener, loop.delegate(), &scope);
    ASSERT_EQ(finish(session.waitStarted()).value, ResumeReason::Ok);
    finish(session.stop());

    EXPECT_EQ(sink.console_messages(), (std::vector<std::string>{"last words"}));
    EXPECT_EQ(sink.logs(), (std::vector<std::string>{"end"}));
}

TEST_F(BrowserSessionTest, TheProxyComesUnchangedFromTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> proxy;
        std::optional<std::string> expected_switch;
    };
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt},
        {"set", "socks5://127.0.0.1:1080", "--proxy-server=socks5://127.0.0.1:1080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelto_test::ScopedEnv proxy(browser::kProxyServerVariable, c.proxy);
        auto env = script("observe;argv;log end;serve");
        Run run(*this, browse_test::fake_shell());
        ASSERT_EQ(finish(run.session.waitStarted()).value, ResumeReason::Ok);
        ASSERT_TRUE(loop.run_until([&] { return run.sink.after("end").has_value(); }));
        finish(run.session.stop());

        EXPECT_EQ(run.sink.after("argv --proxy-server").has_value(), c.expected_switch.has_value());
        if (c.expected_switch) {
            EXPECT_EQ(run.sink.after("argv " + *c.expected_switch), "");
        }
        EXPECT_EQ(run.sink.after("argv --log-level="), "3");
        EXPECT_EQ(run.sink.after("argv --window-size="), "64,32");
    }
}

TEST_F(BrowserSessionTest, PageAndShellLinesGoToTheListenersSinkWhenItHasOne) {
    for (const bool with_sink : {true, false}) {
        SCOPED_TRACE(with_sink ? "sink" : "no sink");
        auto env = script("observe;console 2 7 page.js hello there;log shell line;log end;serve");
        zelto_test::RecordingSink sink;
        browser::BrowserListenerBase listener(loop.delegate(), &scope, with_sink ? &sink : nullptr);
        browser::BrowserSession session("http://page.example/", page_probe::ImageConfig{64, 32},
                                        browse_test::fake_shell(), listener, loop.delegate(),
                                        &scope);
        ASSERT_EQ(finish(session.waitStarted()).value, ResumeReason::Ok);
        if (with_sink) {
            ASSERT_TRUE(loop.run_until([&] { return sink.after("end").has_value(); }));
        }
        finish(session.stop());

        if (with_sink) {
            EXPECT_EQ(sink.console_messages(), (std::vector<std::string>{"hello there"}));
            EXPECT_EQ(sink.logs(), (std::vector<std::string>{"shell line", "end"}));
        }
    }
}

}  // namespace
