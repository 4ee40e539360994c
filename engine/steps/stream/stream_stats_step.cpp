/*
 * Settles the stream part's status from its samples, announces the stats and leads to the pause.
 * Only a status still at none is replaced, so an error or abort set by an earlier step survives.
 */
#include "engine/steps/stream/stream_stats_step.h"

#include <algorithm>

#include "engine/core/engine_data/engine_data.h"

namespace test_manager::step {

utils::async::Task<StreamStatsStep::Result> StreamStatsStep::run() {
    auto& test = data().test;
    if (test && test->stream && test->stream->status == zelto::TestStatusNone) {
        const auto& samples = test->stream->samples;
        // all_of holds for an empty list, which is how a part without samples becomes skipped.
        const bool none_played = std::ranges::all_of(
            samples, [](const auto& sample) { return sample.status == zelto::TestStatusSkip; });
        test->stream->status = none_played ? zelto::TestStatusSkip : zelto::TestStatusOk;
    }
    events().emit(event::compact_index(zelto::ZeltoEventTestStreamStatsReady));
    co_return step_manager::kStreamPauseStep;
}

}  // namespace test_manager::step
