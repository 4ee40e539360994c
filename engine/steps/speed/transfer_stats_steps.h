// The statistics steps after the download (6) and upload (10) phases: a
// phase whose average is exactly 0 is reported as a lost connection; when the
// configuration allows it and the phase's servers echoed its connection id,
// the servers' TCP statistics of the phase are collected (8 s at most).
// Both stop the step's time-out first and yield 7 and 11.
#pragma once

#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/speed/speed_step_infos.h"

namespace test_manager::step {

// How long the servers' TCP statistics may take in all.
inline constexpr std::chrono::milliseconds kTcpInfoTimeout{8000};

class SpeedDownloadStatsStep final
    : public step_manager::InterruptibleStep<kSpeedDownloadStatsInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> do_next(zelto::Timer& timer) override;
};

class SpeedUploadStatsStep final : public step_manager::InterruptibleStep<kSpeedUploadStatsInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> do_next(zelto::Timer& timer) override;
};

}  // namespace test_manager::step
