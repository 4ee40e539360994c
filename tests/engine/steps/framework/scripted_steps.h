// Scripted steps for the framework tests: each execution journals its reset
// and its waits, waits as its script says under the step's own context, then
// yields the scripted result (or throws).
#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/framework/step.h"

namespace steps_test {

using step_manager::BaseStep;
using step_manager::StepId;
using step_manager::StepInfo;
using test::TestPart;
using utils::event_loop::ResumeReason;

inline constexpr StepInfo kAnalysis{
    1, TestPart::Preparation, event::compact_index(zelto::ZeltoEventTestConfigAnalysis),
    event::compact_index(zelto::ZeltoEventTestConfigAnalysisFreeze)};
inline constexpr StepInfo kGetConfig{
    3, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedGetConfig),
    event::compact_index(zelto::ZeltoEventTestSpeedGetConfigFreeze)};
inline constexpr StepInfo kStats{
    6, TestPart::Speed, event::compact_index(zelto::ZeltoEventTestSpeedDownloadStats),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadStatsFreeze)};
// Silent steps: no start or freeze event.
inline constexpr StepInfo kSpeedEnd{15, TestPart::Speed};
inline constexpr StepInfo kTestEnd{36, TestPart::Closing};
// Announcing, but without the interruptible layer.
inline constexpr StepInfo kResultsPrepare{
    40, TestPart::Closing, event::compact_index(zelto::ZeltoEventTestResultsPrepare),
    event::compact_index(zelto::ZeltoEventTestResultsPrepareFreeze)};

struct Script {
    BaseStep::Result result = StepId{0};
    // Each wait runs under the step; none means the logic never suspends.
    std::vector<std::chrono::milliseconds> waits{};
    std::optional<std::chrono::milliseconds> timeout{};
    bool throws = false;
};

// "reset <id>", "wait <id> <reason>" in the order they happened.
using Journal = std::vector<std::string>;

inline utils::async::Task<BaseStep::Result> play(StepId id, const Script& script,
                                                 utils::event_loop::AsyncContext* step,
                                                 Journal& journal) {
    for (const auto wait : script.waits) {
        utils::event_loop::AsyncTimer timer(wait, step);
        const ResumeReason reason = co_await timer;
        journal.push_back("wait " + std::to_string(id) + " " +
                          std::string(utils::event_loop::to_string(reason)));
    }
    if (script.throws) {
        throw std::runtime_error("scripted failure");
    }
    co_return script.result;
}

// A step whose logic is run(): the time-out timer stays armed while it works.
template <typename Layer>
class RunStep : public Layer {
public:
    RunStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
            core::EngineData* data, test::RunState* run_state, StepId successor, Script script,
            Journal& journal)
        : Layer(owner, events, data, run_state, successor),
          script_(std::move(script)),
          journal_(journal) {}

    std::chrono::milliseconds timeout() const override {
        return script_.timeout.value_or(Layer::timeout());
    }
    void reset() override { journal_.push_back("reset " + std::to_string(this->id())); }
    utils::async::Task<BaseStep::Result> run() override {
        return play(this->id(), script_, this, journal_);
    }

    Script script_;

private:
    Journal& journal_;
};

// A step whose logic is do_next(): it stops the time-out timer first.
template <typename Layer>
class TimerStoppingStep : public RunStep<Layer> {
public:
    using RunStep<Layer>::RunStep;

    utils::async::Task<BaseStep::Result> do_next(zelto::Timer& timer) override {
        timer.stop();
        return this->run();
    }
};

}  // namespace steps_test
