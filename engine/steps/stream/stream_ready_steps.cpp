/*
 * Two relay steps without work of their own: each emits its ready event and names the next step.
 * The first chooses by hasManifest, which step 26 sets once the manifest address has parsed.
 */
#include "engine/steps/stream/stream_ready_steps.h"

namespace test_manager::step {

utils::async::Task<StreamAnalyzeReadyStep::Result> StreamAnalyzeReadyStep::run() {
    events().emit(event::compact_index(zelto::ZeltoEventTestStreamAnalyzeReady));
    co_return run_state().streamPlan.value().hasManifest ? step_manager::kStreamFetchMpdStep
                                                         : step_manager::kStreamResolutionsStep;
}

utils::async::Task<StreamAnalyzeMpdReadyStep::Result> StreamAnalyzeMpdReadyStep::run() {
    events().emit(event::compact_index(zelto::ZeltoEventTestStreamAnalyzeMpdReady));
    co_return step_manager::kStreamResolutionsStep;
}

}  // namespace test_manager::step
