// test::TestRunner: one run of one configuration in a test series.
//
// The runner owns the run's configuration (automatic settings resolved), its
// test-type mask, the step state every step of the run shares and the step
// runner whose chain the step registry builds in the runner's constructor.
// The test manager executes it (test_manager.h); the engine's event handler
// reaches the executing runner to stop or interrupt it.
//
// Context chain: test manager -> runner -> step runner -> steps, so a cancel
// of the manager reaches the waits of the executing step.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "engine/api/test/test_data.h"
#include "engine/api/test_config/test_config_data.h"
#include "engine/api/test_status_type.h"
#include "engine/api/test_type.h"
#include "engine/runtime/async/async_context.h"
#include "engine/steps/framework/run_inputs.h"
#include "engine/tests/run/run_state.h"
#include "engine/steps/framework/step_runner.h"

namespace core {
struct EngineData;
}

namespace test {

class TestManager;

class TestRunner : public utils::event_loop::AsyncContext {
public:
    // Copies the configuration, resolves its automatic settings and builds the
    // run's chain of steps. `nextType` (0 for the last run) and `lastRun` go
    // to the chain only; `context` and `series` are read here and not kept,
    // except a copy of context.refreshNetwork. `services` must outlive the runner.
    TestRunner(TestManager& manager, const zelto::pimpl::TestConfig& config, std::uint32_t runIndex,
               zelto::TestType nextType, bool lastRun, const TestRunContext& context,
               const TestServices& services, const SeriesResultInfo& series);
    // Destroys the steps first, then the run state they point to.
    ~TestRunner() override;

    // The configuration as the run executes it.
    const zelto::pimpl::TestConfig& config() const { return config_; }
    // Derived from the configuration's stored type, before the automatic type
    // is resolved.
    std::uint32_t testTypeMask() const { return testTypeMask_; }
    // 0-based position in the series.
    std::uint32_t runIndex() const { return runIndex_; }

    step_manager::StepRunner& steps() { return steps_; }
    RunState& runState() { return runState_; }
    const RunState& runState() const { return runState_; }
    const TestServices& services() const { return *services_; }
    core::EngineData& data() const { return *data_; }

    // Starts a run: the step state returns to its defaults (the steps keep its
    // address) with startTime = `startTicks`.
    void reset_run_state(std::int64_t startTicks);
    // Ends a run: what its steps shared (the upload payload among it) is
    // freed, so a long series holds the state of one run, not of every run.
    // The steps keep the record's address.
    void release_run_state();
    // Replaces the engine's live test record with a fresh running one for
    // this run and returns it.
    zelto::pimpl::Test* reset_live_test();
    // The run's test parts in execution order: 2 speed, 3 browse, 4 stream.
    std::set<std::uint32_t> test_parts() const;
    // The executing part takes `status`, the parts after it are skipped, the
    // parts before keep theirs; nothing changes outside a test part. Throws
    // std::bad_optional_access without a live test record.
    void setTestPartStatuses(zelto::TestStatusType status);

private:
    // Declared first, destroyed last: every step holds its address.
    RunState runState_;
    step_manager::StepRunner steps_;
    zelto::pimpl::TestConfig config_;
    std::uint32_t testTypeMask_ = 0;
    std::uint32_t runIndex_ = 0;
    core::EngineData* data_ = nullptr;
    const TestServices* services_ = nullptr;
    std::function<void()> refreshNetwork_;
};

}  // namespace test
