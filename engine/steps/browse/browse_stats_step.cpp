// Closing the browse part's pages.
#include "engine/steps/browse/browse_stats_step.h"

#include "engine/core/engine_data/engine_data.h"

namespace test_manager::step {

utils::async::Task<BrowseStatsStep::Result> BrowseStatsStep::run() {
    auto& test = data().test;
    // A status set earlier, such as the timeout stored by the page loop, is kept. Without a test
    // or browse part, the event and the pause still follow.
    if (test && test->browse && test->browse->status == zelto::TestStatusNone) {
        test->browse->status = zelto::TestStatusOk;
    }
    events().emit(event::compact_index(zelto::ZeltoEventTestBrowseStatsReady));
    co_return step_manager::kBrowsePauseStep;
}

}  // namespace test_manager::step
