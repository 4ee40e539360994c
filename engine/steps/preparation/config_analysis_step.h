// test_manager::step::ConfigAnalysisStep (step 1): the first step of every
// run. It reads the extended parameters from the configuration's metadata,
// has the running configuration checked and either lets the run go on
// (30110) or ends it: the event of the first setting found wrong, then 30130,
// and the run ends without a failure status.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kConfigAnalysisInfo{
    step_manager::kConfigAnalysisStep, test::TestPart::Preparation,
    event::compact_index(zelto::ZeltoEventTestConfigAnalysis),
    event::compact_index(zelto::ZeltoEventTestConfigAnalysisFreeze)};

class ConfigAnalysisStep final : public step_manager::InterruptibleStep<kConfigAnalysisInfo> {
public:
    // `last_run`: this is the last run of the series, so a refusal also ends
    // the engine's active tests.
    ConfigAnalysisStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                       core::EngineData* data, test::RunState* run_state,
                       step_manager::StepId successor, bool last_run) noexcept
        : InterruptibleStep(owner, events, data, run_state, successor), last_run_(last_run) {}

    utils::async::Task<Result> run() override;

    // Empty metadata: true, nothing changes. Otherwise the run state's
    // extended parameters become what the metadata holds (true), or stay as
    // they were when it cannot be read (false, logged at error level).
    bool read_extended_parameters();

    bool last_run() const { return last_run_; }

private:
    bool last_run_;
};

}  // namespace test_manager::step
