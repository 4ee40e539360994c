// What the browser worker's and the browsing test's tests share: a loop to
// drive, the fake child of tests/headless as the headless shell (its script
// in PAGE_PROBE_FAKE_SCRIPT), and a fixture that fails a test leaving a child
// process or a descriptor behind.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/runtime/async/task.h"
#include "headless/libpage_probe/browser_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/task_outcome.h"
#include "support/test_loop.h"

namespace browse_test {

using namespace std::chrono_literals;

inline std::filesystem::path fake_shell() {
    return PAGE_PROBE_FAKE_CHILD;
}

// A path where no headless shell is.
inline std::filesystem::path missing_shell() {
    return "/nonexistent/headless_shell";
}

using zelto_test::collect;
using zelto_test::Outcome;

inline utils::async::Task<void> collect_void(utils::async::Task<void> task, bool& finished) {
    co_await task;
    finished = true;
}

class BrowseTest : public headless_test::BrowserTest {
protected:
    // Runs the loop until the task has finished (60 s at most: a hung run
    // fails instead of hanging the suite).
    template <typename T>
    Outcome<T> finish(utils::async::Task<T> task) {
        Outcome<T> out;
        auto waiter = collect(std::move(task), out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, 60s));
        if (out.error) {
            ADD_FAILURE() << "the task threw";
        }
        return out;
    }
    void finish(utils::async::Task<void> task) {
        bool finished = false;
        auto waiter = collect_void(std::move(task), finished);
        EXPECT_TRUE(loop.run_until([&] { return finished; }, 60s));
    }

    // The fake child's script for the browsers started while it lives.
    static zelto_test::ScopedEnv script(const std::string& steps) {
        return zelto_test::ScopedEnv("PAGE_PROBE_FAKE_SCRIPT", steps);
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
};

}  // namespace browse_test
