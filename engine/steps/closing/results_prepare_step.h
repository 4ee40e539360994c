// test_manager::step::ResultsPrepareStep (40): builds the engine's last result
// from the live test, then hands it to the upload (41), or, when the series
// does not send results, reports it ready and goes on to the next-test step.
#pragma once

#include <string>

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kResultsPrepare{
    step_manager::kResultsPrepareStep, test::TestPart::Closing,
    event::compact_index(zelto::ZeltoEventTestResultsPrepare),
    event::compact_index(zelto::ZeltoEventTestResultsPrepareFreeze)};

class ResultsPrepareStep final : public step_manager::Step<kResultsPrepare> {
public:
    ResultsPrepareStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                       core::EngineData* data, test::RunState* run_state,
                       step_manager::StepId successor, bool skip_upload,
                       std::string scenario_run_id);

    // Throws std::bad_optional_access without a live test.
    utils::async::Task<Result> run() override;

    bool skip_upload() const { return skip_upload_; }
    const std::string& scenario_run_id() const { return scenario_run_id_; }

private:
    bool skip_upload_;
    std::string scenario_run_id_;
};

}  // namespace test_manager::step
