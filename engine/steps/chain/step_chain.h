// step_manager::build_run_steps: fills a run's step runner with the chain of
// steps of its test type.
//
// The chain runs 1 (configuration check), 2 (start metadata, when asked),
// then the speed, browse and stream blocks that the test-type mask selects,
// 36 (end of measurements), 37 (end metadata, when asked), 39/38 (ISP API
// end), 40 (result), 41 (upload, unless the series sends no results) and 42
// (next test). Steps are filed from 42 backwards, each given the id of the
// step filed before it as its successor where its class takes one.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/api/test_type.h"
#include "engine/steps/framework/step_runner.h"

namespace zelto::pimpl {
struct TestConfig;
}
namespace core {
struct EngineData;
}
namespace test {
struct TestServices;
struct TestRunContext;
struct SeriesResultInfo;
struct RunState;
}  // namespace test

namespace step_manager {

using zelto::TestType;

// What the chain of one run is built from; every pointer is non-owning and
// outlives the run.
struct RunSetup {
    StepRunner* steps;
    const zelto::pimpl::TestConfig* config;
    std::uint32_t testTypeMask;
    core::EngineData* data;
    const test::TestServices* services;
    const std::function<void()>* refreshNetwork;
    test::RunState* runState;
};

// Files the steps of one run in `run.steps`, which the runner then starts at
// step 1. `nextType` is the type of the series' next run (None after the
// last); `lastRun` marks the last run of the series. A step already filed
// under an id is replaced, with an error line on "test-runner".
void build_run_steps(const RunSetup& run, TestType nextType, bool lastRun,
                     const test::TestRunContext& context, const test::SeriesResultInfo& series);

}  // namespace step_manager
