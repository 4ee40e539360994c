// A test series from the host's configurations to the end of its last run.
#include "engine/core/test_manager/test_series.h"

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/core/test_manager/scenario_run_id.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/system/detection/manager.h"

namespace test {

std::uint32_t count_runs(const std::vector<zelto::pimpl::TestConfig>& configs) {
    std::uint32_t total = 0;
    for (const auto& config : configs) {
        total += static_cast<std::uint32_t>(config.repeat.value) + 1;
    }
    return total;
}

utils::async::Task<void> run_series(SeriesRequest request, TestRunContext context,
                                    TestServices services, utils::event_loop::AsyncContext* parent,
                                    std::unique_ptr<TestManager>& manager) {
    core::EngineData& data = *context.data;
    zelto::pimpl::Info& info = data.info;

    info.scenarioMetadata = request.metadata;
    info.testsTotal = count_runs(request.configs);
    info.testsActive = true;
    // The host reads the first type while the start event is delivered.
    info.nextTestType =
        request.configs.empty() ? zelto::TestType::None : request.configs.front().type.value;
    services.events->emit(event::compact_index(zelto::ZeltoEventTestStart));
    info.nextTestType = zelto::TestType::None;

    // Every result of the series reports these as its start snapshots.
    data.networkStart = data.network;
    data.locationStart = data.location;
    // The series' best network is the best link seen while it runs, not since
    // the engine started.
    if (services.detection != nullptr) {
        services.detection->clear_best_interface();
    }

    manager.reset();
    manager = std::make_unique<TestManager>(parent, data);
    TestManager* const own = manager.get();
    {
        const SeriesResultInfo series{
            .skipResultsSend = request.skipResultsSend,
            .scenarioRunId = new_scenario_run_id(data.device.uuid),
        };
        own->create_test_runners(request.configs, context, services, series);
    }

    co_await own->run();

    // From inside the last run's events a new series may already have taken
    // the slot and published its own counters.
    if (manager.get() == own) {
        manager.reset();
        info.testsTotal = 0;
        info.testsCurrentIndex = 0;
    }
}

}  // namespace test
