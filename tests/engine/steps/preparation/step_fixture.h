// What the preparation step tests share: a loop, an event manager with a
// recorder, the engine data with a running live test, a run state, and a
// helper that executes one step with an armed time-out timer until it ends.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/steps/framework/base_step.h"
#include "engine/tests/run/run_state.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

namespace preparation_test {

using step_manager::BaseStep;
using step_manager::StepId;

// One execution of a step, awaited in the background.
struct Execution {
    std::optional<BaseStep::Result> result;
    std::exception_ptr error;
    bool finished = false;
};

inline utils::async::Task<void> keep(utils::async::Task<BaseStep::Result> task, Execution& out) {
    try {
        out.result = co_await task;
    } catch (...) {
        out.error = std::current_exception();
    }
    out.finished = true;
}

class StepFixture : public testing::Test {
protected:
    StepFixture() {
        data.test.emplace();
        data.test->running = true;
        data.info.testsActive = true;
    }

    // Starts one execution; the loop is not run.
    void start(BaseStep& step, Execution& out) {
        timer.start(step.timeout());
        waiter_ = keep(step.execute(timer), out);
    }

    // Executes the step and runs the loop until it has finished (20 s at most).
    BaseStep::Result execute(BaseStep& step) {
        Execution out;
        start(step, out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, std::chrono::seconds(20)));
        if (out.error) {
            std::rethrow_exception(out.error);
        }
        return out.result.value();
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture logs;
    utils::event_loop::AsyncScope root;
    utils::event_loop::AsyncScope owner{&root};
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    core::EngineData data;
    test::RunState run_state;
    zelto::Timer timer{std::chrono::seconds(10), true};

private:
    utils::async::Task<void> waiter_;
};

}  // namespace preparation_test
