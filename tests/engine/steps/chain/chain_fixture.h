// What the chain tests share: the results queue against the local web
// service (the closing steps of a run use it), a configuration, the series'
// inputs and a runner to build the chain into.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/api/test_config/test_config_data.h"
#include "engine/core/results/live_test.h"
#include "engine/runtime/utils/time.h"
#include "engine/steps/browse/browse_urls_step.h"
#include "engine/steps/chain/step_chain.h"
#include "engine/steps/framework/run_inputs.h"
#include "engine/steps/framework/step_fixture.h"
#include "engine/steps/preparation/browse_config_step.h"
#include "engine/steps/preparation/config_analysis_step.h"
#include "engine/steps/preparation/speed_get_config_step.h"
#include "engine/steps/preparation/stream_config_step.h"
#include "engine/steps/speed/speed_step_infos.h"
#include "engine/web_service/results_queue/queue_fixture.h"
#include "stand_ins.h"

namespace chain_test {

using namespace std::chrono_literals;
using step_manager::StepId;
using step_manager::StepRunner;
using zelto::TestType;

// The test-type mask a runner derives from its configured type.
inline std::uint32_t mask_of(TestType type) {
    switch (type) {
        case TestType::SpeedDownload:
            return 1;
        case TestType::SpeedUpload:
            return 2;
        case TestType::SpeedLatency:
            return 4;
        case TestType::Speed:
            return 7;
        case TestType::Browse:
            return 8;
        case TestType::Streaming:
            return 16;
        case TestType::Full:
            return 31;
        case TestType::SpeedDownloadFile:
            return 32;
        case TestType::SpeedUploadFile:
            return 64;
        case TestType::None:
            break;
    }
    return 0;
}

// True when the runner holds a step of class S under `id`.
template <typename S>
bool filed_as(const StepRunner& runner, StepId id) {
    const step_manager::BaseStep* step = runner.find_step(id);
    return step != nullptr && typeid(*step) == typeid(S);
}

// Step id -> the successor it was given (0 for none).
using Chain = std::map<StepId, StepId>;

class ChainTest : public queue_test::QueueTest {
protected:
    ChainTest() { run_state.startTime = utils::system_ticks_now(); }

    // Builds the chain of `type` into the runner; `mask` defaults to the type's.
    void build(TestType type, std::optional<std::uint32_t> mask = std::nullopt,
               bool last_run = true, TestType next = TestType::None) {
        config.type.value = type;
        test_type_mask = mask.value_or(mask_of(type));
        const step_manager::RunSetup setup{&runner,   &config,  test_type_mask, &data,
                                           &services, &refresh, &run_state};
        step_manager::build_run_steps(setup, next, last_run, context, series);
    }

    // The run tests follow the chain alone: the steps that check the
    // configuration and ask the web service for the run's settings make way
    // for stand-ins that take their success path.
    void stand_in_for_configuration_steps() {
        using namespace test_manager::step;
        replace<StandIn<kConfigAnalysisInfo>>(1);
        replace<StandIn<kSpeedGetConfigInfo>>(3);
        replace<StandIn<kGetBrowseConfigInfo>>(16);
        replace<StandIn<kGetStreamConfigInfo>>(22);
    }

    // The same for the steps that measure the speed and load the pages.
    void stand_in_for_measuring_steps() {
        using namespace test_manager::step;
        replace<StandIn<kDownloadTestInfo, 6>>(5);
        replace<StandIn<kSpeedDownloadStatsInfo, 7>>(6);
        replace<StandIn<kSpeedUploadDataGenerationInfo, 9>>(8);
        replace<StandIn<kUploadTestInfo, 10>>(9);
        replace<StandIn<kSpeedUploadStatsInfo, 11>>(10);
        replace<StandIn<kSpeedLatencyStartSampleInfo, 13>>(12);
        replace<StandIn<kSpeedLatencyStatsInfo, 14>>(13);
        replace<StandIn<kBrowseUrlsInfo, 20>>(19);
    }

    template <typename Step>
    void replace(StepId id) {
        if (const step_manager::BaseStep* step = runner.find_step(id)) {
            runner.registry().add(
                std::make_unique<Step>(&runner, &events, &data, &run_state, step->successor()));
        }
    }

    Chain chain() {
        Chain ids;
        for (const auto& [id, step] : runner.registry().steps) {
            EXPECT_EQ(step->id(), id);
            ids[id] = step->successor();
        }
        return ids;
    }

    // Runs the built chain with a live test for the configuration.
    steps_test::Outcome<StepRunner::Status> run_chain() {
        core::results::reset_live_test(data, config, test_type_mask);
        steps_test::Outcome<StepRunner::Status> out;
        auto waiter = steps_test::collect(runner.run(), out);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }, 30s));
        return out;
    }

    std::vector<int> events_without_flush() const {
        std::vector<int> ids;
        for (int id : recorder.ids) {
            if (id / 100 != 373) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    zelto::pimpl::TestConfig config;
    std::uint32_t test_type_mask = 0;
    test::RunState run_state;
    test::TestServices services{&events, manager.get(), nullptr, queue.get()};
    std::function<void()> refresh = [] {};
    test::MetadataLatchSlot metadata_latch;
    test::TestRunContext context{.data = &data,
                                 .metadataLatch = &metadata_latch,
                                 .streamViewFactory = nullptr,
                                 .browseViewFactory = nullptr,
                                 .refreshNetwork = {}};
    test::SeriesResultInfo series{.skipResultsSend = false, .scenarioRunId = "series-1"};
    StepRunner runner{1, &root};
};

}  // namespace chain_test
