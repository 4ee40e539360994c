// Uploading the run's result.
#include "engine/steps/closing/results_send_step.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/results_queue/result_queue.h"

namespace test_manager::step {

ResultsSendStep::ResultsSendStep(utils::event_loop::AsyncContext* owner,
                                 event::EventManager* events, core::EngineData* data,
                                 test::RunState* run_state, step_manager::StepId successor,
                                 web_service::WebServiceManager* web_service,
                                 core::ResultQueue* result_queue)
    : Step(owner, events, data, run_state, successor),
      web_service_(web_service),
      result_queue_(result_queue) {}

namespace {

// Lets the queue forget a stored result that the upload did not take, however
// the step ends.
class ForgetStoredResult {
public:
    explicit ForgetStoredResult(core::ResultQueue& queue) : queue_(queue) {}
    ForgetStoredResult(const ForgetStoredResult&) = delete;
    ForgetStoredResult& operator=(const ForgetStoredResult&) = delete;
    ~ForgetStoredResult() { queue_.forgetStoredResult(); }

private:
    core::ResultQueue& queue_;
};

}  // namespace

utils::async::Task<ResultsSendStep::Result> ResultsSendStep::execute(zelto::Timer& timer) {
    ForgetStoredResult forget(*result_queue_);
    if (data().lastResult) {
        // A result that cannot be converted is reported by the upload.
        static_cast<void>(result_queue_->storeResult(*data().lastResult));
    }
    co_return co_await Step::execute(timer);
}

utils::async::Task<ResultsSendStep::Result> ResultsSendStep::run() {
    zelto::pimpl::TestResult& result = data().lastResult.value();
    co_await result_queue_->sendResult(result);
    events().emit(event::compact_index(zelto::ZeltoEventTestLastResultReady));
    co_return step_manager::kCheckForNextTestStep;
}

}  // namespace test_manager::step
