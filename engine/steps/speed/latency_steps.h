// The latency steps of the speed test:
//   12 SpeedLatencyStartSampleStep  samples the run's first server (stopping
//                                   the step's time-out first) and computes
//                                   the phase's statistics; 13, or 36 when
//                                   the samples were not all taken;
//   13 SpeedLatencyStatsStep        reports a phase without any answered
//                                   sample as a lost connection; 14.
#pragma once

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/speed/speed_step_infos.h"

namespace test_manager::step {

class SpeedLatencyStartSampleStep final
    : public step_manager::InterruptibleStep<kSpeedLatencyStartSampleInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> do_next(zelto::Timer& timer) override;
};

class SpeedLatencyStatsStep final : public step_manager::InterruptibleStep<kSpeedLatencyStatsInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
