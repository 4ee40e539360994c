// Step 34, the end of the stream part: a part still "none" (1000) becomes
// "ok" (1001), or "skip" (1008) when no resolution was played (every sample
// skipped, or none at all); 36510, then the stream pause (35).
#pragma once

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace test_manager::step {

class StreamStatsStep final : public step_manager::InterruptibleStep<kStreamStatsInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
