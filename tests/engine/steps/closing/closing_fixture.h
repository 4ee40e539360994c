// What the closing-step tests share: the results queue against the local web
// service, a live test that is running, a run state and a runner for the
// steps under test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/utils/time.h"
#include "engine/steps/framework/step_fixture.h"
#include "engine/steps/framework/step_runner.h"
#include "engine/web_service/results_queue/queue_fixture.h"

namespace closing_test {

using namespace std::chrono_literals;
using step_manager::BaseStep;
using step_manager::StepId;
using steps_test::Outcome;

class ClosingTest : public queue_test::QueueTest {
protected:
    ClosingTest() {
        data.test.emplace();
        data.test->running = true;
        // As the measurement end leaves it, so that the result can be sent.
        data.test->globalStatus = zelto::TestStatusOk;
        data.info.testsActive = true;
        run_state.startTime = utils::system_ticks_now();
    }

    template <typename S, typename... Inputs>
    S& add(Inputs&&... inputs) {
        return static_cast<S&>(runner.registry().add(std::make_unique<S>(
            &runner, &events, &data, &run_state, std::forward<Inputs>(inputs)...)));
    }

    // Starts one execution of `step`.
    void start(BaseStep& step, Outcome<BaseStep::Result>& out) {
        waiter_ = steps_test::collect(step.execute(timer_), out);
    }

    // One execution of `step` to its end (20 s at most).
    Outcome<BaseStep::Result> execute(BaseStep& step) {
        Outcome<BaseStep::Result> out;
        start(step, out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, 20s));
        return out;
    }

    // Runs the chain from `first` to its end (20 s at most).
    Outcome<step_manager::StepRunner::Status> run_chain(StepId first) {
        runner.registry().first = first;
        Outcome<step_manager::StepRunner::Status> out;
        auto waiter = steps_test::collect(runner.run(), out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, 20s));
        return out;
    }

    // The recorded test events (3xxxx) without the queue flush's own (373xx).
    std::vector<int> events_without_flush() const {
        std::vector<int> ids;
        for (int id : recorder.ids) {
            if (id / 10000 == 3 && id / 100 != 373) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    test::RunState run_state;
    step_manager::StepRunner runner{40, &root};

private:
    zelto::Timer timer_{10s, true};
    utils::async::Task<void> waiter_;
};

}  // namespace closing_test
