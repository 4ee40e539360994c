// Scripts run in the page: the answer, a run that gave up on its answer, the
// wait's reasons as errors.
#include "engine/tests/browse/browser/script_runs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/browser/browser_listener_base.h"
#include "engine/tests/browse/browser/browser_session.h"

namespace {

using namespace std::chrono_literals;
using browser::injection::Error;
using utils::event_loop::ResumeReason;

using ScriptResult = std::expected<std::string, Error>;

// Holds the browser thread inside a posted task until the test opens it.
struct Gate {
    // Guards both flags. The one condition variable serves both directions, so each wait checks
    // its own flag and each change notifies all waiters.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;

    // Static with a void pointer, because a posted task is a plain function and its argument. The
    // wait gives up the mutex, so release() can get in; if the gate is already open, the wait
    // returns at once.
    static void hold(void* self) {
        auto* gate = static_cast<Gate*>(self);
        std::unique_lock lock(gate->mutex);
        gate->entered = true;
        gate->changed.notify_all();
        gate->changed.wait(lock, [gate] { return gate->open; });
    }
    // Blocks the calling thread without running the loop, so call it only after hold() was posted;
    // otherwise nothing would ever set the flag.
    void wait_entered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    // The gate never closes again, so a second call, as from TearDown after a test that opened it,
    // changes nothing.
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

class ScriptRunsTest : public browse_test::BrowseTest {
protected:
    // A started browser on the fake child with `steps`, and the owner of its
    // script runs.
    void start(const char* steps) {
        // Set before the session starts its child, which takes its steps from this variable.
        env.emplace("PAGE_PROBE_FAKE_SCRIPT", steps);
        session.emplace("http://page.example/", page_probe::ImageConfig{64, 32},
                        browse_test::fake_shell(), listener, loop.delegate(), &scope);
        // A failed ASSERT here leaves only start(), not the test that called it.
        ASSERT_EQ(finish(session->waitStarted()).value, ResumeReason::Ok);
    }
    void TearDown() override {
        // Opened first, since a test that ended early at an ASSERT may have left the browser
        // thread inside hold(), and the browser is stopped next.
        gate.release();
        if (session) {
            finish(session->stop());
            session.reset();
        }
        BrowseTest::TearDown();
    }

    std::optional<zelto_test::ScopedEnv> env;
    // Declared before the owner, the listener and the session, which all get its address: members
    // are destroyed in reverse order, so the scope outlives them.
    utils::event_loop::AsyncScope scope;
    browser::injection::ScriptOwner owner{loop.delegate(), &scope};
    browser::BrowserListenerBase listener{loop.delegate(), &scope, nullptr};
    std::optional<browser::BrowserSession> session;
    Gate gate;
};

TEST_F(ScriptRunsTest, TheAnswerComesBackAndTheRunLeavesItsOwner) {
    start("observe;serve");
    EXPECT_EQ(finish(browser::injection::executeScript(owner, "1+2", listener, 10s)).value,
              ScriptResult("result of 1+2"));
    EXPECT_TRUE(owner.pendingScripts().empty());
}

TEST_F(ScriptRunsTest, AfterARunThatTimedOutTheNextCallerGetsItsOwnAnswer) {
    start("observe;serve");
    ASSERT_TRUE(listener.post_task(page_probe::Function<>{&Gate::hold, &gate}));
    // Without this wait the browser thread might still answer "first" before it reaches the gate,
    // and the time-out would not be certain.
    gate.wait_entered();

    // The browser thread is held: the first answer cannot come in time.
    EXPECT_EQ(finish(browser::injection::executeScript(owner, "first", listener, 50ms)).value,
              ScriptResult(std::unexpected(Error::ScriptFailed)));
    browse_test::Outcome<ScriptResult> second;
    // Started while the gate is still closed, so the late answer to "first" is still to come when
    // this run begins to wait; it must not be taken for the answer to "second".
    auto waiter = browse_test::collect(
        browser::injection::executeScript(owner, "second", listener, 10s), second);
    gate.release();
    ASSERT_TRUE(loop.run_until([&] { return second.finished; }));

    EXPECT_EQ(second.value, ScriptResult("result of second"));
    // The first stays, so that its late answer finds it and is dropped.
    EXPECT_EQ(owner.pendingScripts().size(), 1U);
}

TEST_F(ScriptRunsTest, AWaitEndedFromAboveBecomesAnError) {
    struct Case {
        ResumeReason reason;
        Error error;
    };
    const Case cases[] = {
        {ResumeReason::Interrupted, Error::Interrupted},
        {ResumeReason::NoResult, Error::PageReloaded},
        {ResumeReason::Error, Error::ScriptFailed},
    };
    // The child leaves every script unanswered, so within the 10 s only the cancel can end a run.
    // One browser and one owner serve all cases, which also shows that a cancelled owner can take
    // new runs.
    start("observe;silent-scripts;serve");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reason));
        browse_test::Outcome<ScriptResult> run;
        auto waiter = browse_test::collect(
            browser::injection::executeScript(owner, "never answered", listener, 10s), run);
        // Gives the run time to reach its wait; the check after it shows that it has not ended by
        // itself.
        loop.run_for(20ms);
        ASSERT_FALSE(run.finished);
        owner.cancel(c.reason);
        // The loop does not run in between: cancel() must have resumed and finished the run by the
        // time it returns.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.value, ScriptResult(std::unexpected(c.error)));
    }
}

// start() is not called, so there is no session to run the script. That is not reported early: the
// run waits out its 30 ms and then gives the same error as an unanswered script.
TEST_F(ScriptRunsTest, WithoutABrowserTheRunFailsAtItsTimeOut) {
    EXPECT_EQ(finish(browser::injection::executeScript(owner, "1", listener, 30ms)).value,
              ScriptResult(std::unexpected(Error::ScriptFailed)));
}

}  // namespace
