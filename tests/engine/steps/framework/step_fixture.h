// A test loop, an event manager with a recorder, the engine data with a live
// test, a run state and a runner below a root scope, plus helpers that file
// scripted steps and run the chain to its end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/steps/framework/step_runner.h"
#include "scripted_steps.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/task_outcome.h"
#include "support/test_loop.h"

namespace steps_test {

using step_manager::StepRunner;

using zelto_test::collect;
using zelto_test::Outcome;

class StepsFixture : public testing::Test {
protected:
    StepsFixture() { data.test.emplace(); }

    template <typename S>
    S& add(StepId successor, Script script = {}) {
        return static_cast<S&>(runner.registry().add(std::make_unique<S>(
            &runner, &events, &data, &run_state, successor, std::move(script), journal)));
    }

    // Runs the chain until it ends (10 s at most).
    Outcome<StepRunner::Status> run_chain() {
        Outcome<StepRunner::Status> out;
        auto waiter = collect(runner.run(), out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }));
        return out;
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture logs;
    utils::event_loop::AsyncScope root;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    core::EngineData data;
    test::RunState run_state;
    Journal journal;
    StepRunner runner{1, &root};
};

// Calls a function from inside the emission of one event.
class OnEvent final : public event::EventDelegateBase {
public:
    OnEvent(event::EventManager& manager, int id, std::function<void()> fn)
        : id_(id), fn_(std::move(fn)) {
        manager.subscribe(this);
    }
    void onEvent(const event::Event& event) override {
        if (static_cast<int>(event.properties.definition->id) == id_) {
            fn_();
        }
    }

private:
    int id_;
    std::function<void()> fn_;
};

}  // namespace steps_test
