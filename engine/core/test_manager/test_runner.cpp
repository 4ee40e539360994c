// One run of a test series: its configuration, step state and chain of steps.
#include "engine/core/test_manager/test_runner.h"

#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/results/live_test.h"
#include "engine/core/results/test_parts.h"
#include "engine/core/test_manager/run_configuration.h"
#include "engine/core/test_manager/test_manager.h"
#include "engine/steps/chain/step_chain.h"
#include "engine/steps/chain/step_ids.h"

namespace test {

TestRunner::TestRunner(TestManager& manager, const zelto::pimpl::TestConfig& config,
                       std::uint32_t runIndex, zelto::TestType nextType, bool lastRun,
                       const TestRunContext& context, const TestServices& services,
                       const SeriesResultInfo& series)
    : AsyncContext(&manager),
      steps_(step_manager::kFirstStep, this),
      // The mask follows the stored type, also when the type is automatic.
      config_(run_configuration(config)),
      testTypeMask_(test_type_mask(config.type.value)),
      runIndex_(runIndex),
      data_(context.data),
      services_(&services),
      refreshNetwork_(context.refreshNetwork) {
    const step_manager::RunSetup setup{
        .steps = &steps_,
        .config = &config_,
        .testTypeMask = testTypeMask_,
        .data = data_,
        .services = services_,
        .refreshNetwork = &refreshNetwork_,
        .runState = &runState_,
    };
    step_manager::build_run_steps(setup, nextType, lastRun, context, series);
}

TestRunner::~TestRunner() = default;

void TestRunner::reset_run_state(std::int64_t startTicks) {
    // Assigned in place: the steps hold the address of this record.
    runState_ = RunState{};
    runState_.startTime = startTicks;
}

void TestRunner::release_run_state() {
    // Moved out, not assigned over: an assignment may keep the old buffers.
    const RunState spent = std::exchange(runState_, RunState{});
}

zelto::pimpl::Test* TestRunner::reset_live_test() {
    return &core::results::reset_live_test(*data_, config_, testTypeMask_);
}

std::set<std::uint32_t> TestRunner::test_parts() const {
    return core::results::test_parts(testTypeMask_);
}

void TestRunner::setTestPartStatuses(zelto::TestStatusType status) {
    core::results::set_test_part_statuses(data_->test.value(), testTypeMask_,
                                          static_cast<std::uint32_t>(runState_.stage), status);
}

}  // namespace test
