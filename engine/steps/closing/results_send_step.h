// test_manager::step::ResultsSendStep (41): uploads the result that step 40
// prepared and goes on to the next-test step however the upload ended (an
// upload that did not reach the service leaves the result in the results
// queue).
//
// The result is stored in the queue before the step is announced: the host's
// handler of that event, or anything after it, may end the process, and the
// next engine then sends the stored result.
//
// The step keeps its time-out timer: an upload that outlasts it freezes the
// step once while the upload goes on.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step.h"

namespace core {
class ResultQueue;
}
namespace web_service {
class WebServiceManager;
}

namespace test_manager::step {

inline constexpr step_manager::StepInfo kResultsSend{
    step_manager::kResultsSendStep, test::TestPart::Closing,
    event::compact_index(zelto::ZeltoEventTestResultsSend),
    event::compact_index(zelto::ZeltoEventTestResultsSendFreeze)};

class ResultsSendStep final : public step_manager::Step<kResultsSend> {
public:
    // Neither the manager nor the queue is owned; the queue does the upload.
    ResultsSendStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                    core::EngineData* data, test::RunState* run_state,
                    step_manager::StepId successor, web_service::WebServiceManager* web_service,
                    core::ResultQueue* result_queue);

    // Stores the last result (when there is one), then runs the step.
    utils::async::Task<Result> execute(zelto::Timer& timer) override;
    // Throws std::bad_optional_access without a last result; an exception of
    // the upload passes through.
    utils::async::Task<Result> run() override;

private:
    web_service::WebServiceManager* web_service_;
    core::ResultQueue* result_queue_;
};

}  // namespace test_manager::step
