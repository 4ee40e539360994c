// The hand-over from one run of a series to the next.
#include "engine/steps/closing/check_for_next_test.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/closing/next_test_wait.h"
#include "engine/steps/preparation/end_run.h"
#include "engine/web_service/results_queue/result_queue.h"

namespace test_manager::step {

using utils::event_loop::ResumeReason;

CheckForNextTest::CheckForNextTest(utils::event_loop::AsyncContext* owner,
                                   event::EventManager* events, core::EngineData* data,
                                   test::RunState* run_state, step_manager::StepId successor,
                                   core::ResultQueue* result_queue, zelto::TestType next_type,
                                   bool last_run)
    : Step(owner, events, data, run_state, successor),
      result_queue_(result_queue),
      next_type_(next_type),
      last_run_(last_run) {}

utils::async::Task<CheckForNextTest::Result> CheckForNextTest::run() {
    const auto no_more_tests = event::compact_index(zelto::ZeltoEventTestNoMoreTests);
    // The test is marked as stopped before the wait, so it does not count as running while the
    // series pauses. There may be no live test here, hence the check.
    if (data().test) {
        data().test->running = false;
    }
    if (result_queue_ != nullptr) {
        result_queue_->flush(false);
    }
    // Checked before waiting, so a last or stopped run reports at once that no test follows.
    if (last_run_ || run_state().stopSeries) {
        co_return step_manager::end_run(events(), data(), no_more_tests, true);
    }
    const ResumeReason reason =
        co_await wait_until_next_test(data(), events(), run_state().startTime, next_type_, this);
    // The series can be stopped while the step is suspended, so the flag is read again after a
    // wait that was cut short. An interrupt without stopSeries falls through to EndOfRun and
    // reports no event.
    if (reason != ResumeReason::Ok && run_state().stopSeries) {
        co_return step_manager::end_run(events(), data(), no_more_tests, true);
    }
    co_return std::unexpected(Error::EndOfRun);
}

void CheckForNextTest::interrupt() {
    // Set before cancel(), so interrupt_reason() already answers Interrupted when the cancelled
    // wait resumes, and also for a wait that starts later.
    interrupted_ = true;
    if (data().test) {
        data().test->interruptStep = zelto::ZeltoEventTestCheckForNextTest;
    }
    logging::loggers::step()->info("check for next step interrupted");
    cancel(ResumeReason::Interrupted);
}

std::optional<ResumeReason> CheckForNextTest::interrupt_reason() const {
    // The step's own flag takes precedence over the reason the base class would give.
    if (interrupted_) {
        return ResumeReason::Interrupted;
    }
    return Step::interrupt_reason();
}

}  // namespace test_manager::step
