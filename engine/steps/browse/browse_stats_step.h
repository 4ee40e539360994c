// Step 20, the end of the browsing test's pages: a browse part still "none"
// becomes "ok", then 35510 and the browse pause (21), whatever the chain's
// successor.
#pragma once

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kBrowseStatsInfo{
    step_manager::kBrowseStatsStep, test::TestPart::Browse,
    event::compact_index(zelto::ZeltoEventTestBrowseStats),
    event::compact_index(zelto::ZeltoEventTestBrowseStatsFreeze)};

class BrowseStatsStep final : public step_manager::InterruptibleStep<kBrowseStatsInfo> {
public:
    using InterruptibleStep::InterruptibleStep;

    utils::async::Task<Result> run() override;
};

}  // namespace test_manager::step
