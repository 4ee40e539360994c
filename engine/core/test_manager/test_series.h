// test::run_series: runs one test series from the host's configurations to
// the end of its last run; the body of the engine process's run_tests.
//
// It publishes the series in Info (metadata, testsTotal, testsActive, the
// first type during the start event), emits "ZeltoEventTestStart", takes the
// start-of-series network and location snapshots, makes the detection forget
// its best interface (when the services hold one), builds a test manager with
// one runner per run in the engine process's slot and awaits it. At the end
// it clears testsTotal and testsCurrentIndex and destroys its manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/test_manager/test_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/steps/framework/run_inputs.h"

namespace test {

// What the host asked for: the configurations' records in the host's order,
// the scenario metadata and whether results stay unsent.
struct SeriesRequest {
    std::vector<zelto::pimpl::TestConfig> configs;
    std::string metadata;
    bool skipResultsSend = false;
};

// Runs of a series: the sum of repeat + 1 over the configurations, whatever
// their automatic flags.
std::uint32_t count_runs(const std::vector<zelto::pimpl::TestConfig>& configs);

// Runs the series. `context.data` and `services.events` must be set; the
// context's view factories and everything `services` points to must outlive
// the task. `parent` is the engine process's context; `manager` its slot. A
// manager found in the slot is destroyed first: a caller that may be inside
// one of its runs takes it out beforehand. At the end the slot is emptied and
// Info's counters cleared only when it still holds this series' manager (a
// newer series may have taken the slot from inside the last run's events).
// The scenario run id comes from new_scenario_run_id with the device uuid.
// An exception of a run ends the task with it.
utils::async::Task<void> run_series(SeriesRequest request, TestRunContext context,
                                    TestServices services, utils::event_loop::AsyncContext* parent,
                                    std::unique_ptr<TestManager>& manager);

}  // namespace test
