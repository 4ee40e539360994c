// A test series from start to end with the runs' own chains against the local
// web service (browse runs: the browse part itself is not built yet, so each
// run checks its configuration, fetches the browse settings, reports the part
// as not run and prepares its result): what Info shows along the way, the
// start snapshots, the best network tracked afresh, the scenario run id of its
// results, a stop in the middle, and a series that starts while the previous
// one is ending.
#include "engine/core/test_manager/test_series.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/detection/manager.h"
#include "engine/system/fakes/scripted_probe.h"
#include "engine/web_service/client/service_fixture.h"
#include "manager_fixture.h"

namespace manager_test {
namespace {

const std::regex kRunIdLayout("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8[0-9a-f]{3}-[0-9a-f]{12}$");

// A browse run that passes the configuration check, `idle` ms (the least the
// check accepts by default) before the next run.
zelto::pimpl::TestConfig browse_run(std::uint16_t repeat, std::uint32_t idle = 1000) {
    return config_of(TestType::Browse, repeat, idle);
}

class SeriesTest : public web_service_test::ServiceTest {
protected:
    SeriesTest() {
        data.device.uuid = "device";
        data.network.ipV4.emplace().available = true;
        services.webService = &make_manager();
    }
    ~SeriesTest() override { slot.reset(); }

    // Starts a series whose results are not sent.
    void start(std::vector<zelto::pimpl::TestConfig> configs, std::string metadata = "scenario") {
        test::SeriesRequest request{.configs = std::move(configs),
                                    .metadata = std::move(metadata),
                                    .skipResultsSend = true};
        outcome = {};
        waiter_ =
            finish(test::run_series(std::move(request), context, services, &root, slot), outcome);
    }

    void run_to_end() {
        EXPECT_TRUE(loop.run_until([&] { return outcome.finished; }, 30s));
    }

    test::TestServices services{.events = &events};
    test::TestRunContext context{.data = &data};
    std::unique_ptr<TestManager> slot;
    Finish outcome;

private:
    utils::async::Task<void> waiter_;
};

TEST_F(SeriesTest, InfoAnnouncesTheSeriesAndIsClearedAtItsEnd) {
    struct Seen {
        std::uint32_t total;
        bool active;
        TestType next;
        std::string metadata;
    };
    std::vector<Seen> at_start;
    steps_test::OnEvent on_start(events, zelto::ZeltoEventTestStart, [&] {
        at_start.push_back({data.info.testsTotal, data.info.testsActive, data.info.nextTestType,
                            data.info.scenarioMetadata});
    });
    std::vector<std::uint32_t> indices;
    steps_test::OnEvent on_run(events, kRunStart,
                               [&] { indices.push_back(data.info.testsCurrentIndex); });

    // repeat 0 counts as one run: 1 + 3 + 2.
    start({browse_run(0), browse_run(2), browse_run(1)}, "my scenario");
    ASSERT_EQ(at_start.size(), 1u);
    EXPECT_EQ(at_start[0].total, 6u);
    EXPECT_TRUE(at_start[0].active);
    EXPECT_EQ(at_start[0].next, TestType::Browse);
    EXPECT_EQ(at_start[0].metadata, "my scenario");
    EXPECT_EQ(recorder.ids.front(), zelto::ZeltoEventTestStart);
    run_to_end();

    EXPECT_EQ(outcome.error, nullptr);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(recorder.ids.back(), kNoMoreTests);
    EXPECT_EQ(data.info.testsTotal, 0u);
    EXPECT_EQ(data.info.testsCurrentIndex, 0u);
    EXPECT_FALSE(data.info.testsActive);
    EXPECT_EQ(data.info.scenarioMetadata, "my scenario");
    EXPECT_EQ(slot, nullptr);
}

TEST_F(SeriesTest, TheStartEventShowsTheFirstTypeOnlyWhileItIsDelivered) {
    TestType during = TestType::None;
    std::uint32_t total = 0;
    steps_test::OnEvent on_start(events, zelto::ZeltoEventTestStart, [&] {
        during = data.info.nextTestType;
        total = data.info.testsTotal;
    });
    // The stored values count, whatever the flags: 4 runs, then 1.
    zelto::pimpl::TestConfig automatic;
    automatic.type.value = TestType::Browse;
    automatic.repeat.value = 3;
    // Stopped as its first run starts, before any browsing.
    steps_test::OnEvent stop(events, kRunStart, [&] {
        slot->request_stop(event_of(zelto::ZeltoEventAppForceCancelTest));
    });

    start({automatic, browse_run(0)});
    EXPECT_EQ(data.info.nextTestType, TestType::None);
    run_to_end();

    EXPECT_EQ(during, TestType::Browse);
    EXPECT_EQ(total, 5u);
    EXPECT_EQ(recorder.count(kRunStart), 1);
}

TEST_F(SeriesTest, EveryRunReportsTheSnapshotsAndRunIdOfItsSeries) {
    data.network.name = "series start";
    data.location.emplace().latitude = 48.5;
    std::vector<std::string> run_ids;
    std::vector<std::string> start_names;
    std::vector<double> start_latitudes;
    steps_test::OnEvent on_result(events, zelto::ZeltoEventTestCheckForNextTest, [&] {
        const auto& result = data.lastResult.value();
        run_ids.push_back(result.scenarioRunId);
        start_names.push_back(result.networkStart.name);
        start_latitudes.push_back(result.locationStart.value().latitude);
        // What changes during the series does not move its start snapshots.
        data.network.name = "later";
        data.location->latitude = 0;
    });

    start({browse_run(2)});
    run_to_end();
    const std::string first_series = run_ids.at(0);
    start({browse_run(0)});
    run_to_end();

    ASSERT_EQ(run_ids.size(), 4u);
    EXPECT_TRUE(std::regex_match(first_series, kRunIdLayout));
    EXPECT_EQ(std::set<std::string>(run_ids.begin(), run_ids.begin() + 3).size(), 1u);
    EXPECT_NE(run_ids[3], first_series);
    EXPECT_EQ(start_names,
              (std::vector<std::string>{"series start", "series start", "series start", "later"}));
    EXPECT_EQ(start_latitudes, (std::vector<double>{48.5, 48.5, 48.5, 0}));
}

TEST_F(SeriesTest, TheBestNetworkOfASeriesIsTheBestLinkSeenSinceItStarted) {
    // A fast link before the series, a slower one from then on.
    auto machine = [](std::uint64_t megabits) {
        zelto_test::Machine state;
        state.address("eth0", "10.0.0.5");
        state.links["eth0"] = system_probes::LinkFacts{2, "e1000e", false, megabits * 1'000'000, 2};
        return state;
    };
    auto probe = std::make_shared<zelto_test::ScriptedProbe>(
        std::vector<zelto_test::Machine>{machine(1000), machine(100)});
    detection::network::Manager detection(
        &root, events, data.network, data.networkBest,
        detection::network::IpFamilies(utils::network::AddressFamily::IPv4), {}, probe, 2ms);
    detection.start();
    ASSERT_TRUE(loop.run_until([&] {
        return data.network.downLinkSpeed == 100 && data.networkBest.downLinkSpeed == 1000;
    }));
    services.detection = &detection;

    start({browse_run(0)});
    EXPECT_FALSE(detection.bestInterface()) << "forgotten as the series starts";
    EXPECT_TRUE(loop.run_until([&] { return data.networkBest.downLinkSpeed == 100; }, 10s));
    run_to_end();
}

TEST_F(SeriesTest, AStopDuringRunTwoOfFiveEndsTheSeriesAfterIt) {
    steps_test::OnEvent stop_in_run_two(events, kRunStart, [&] {
        if (recorder.count(kRunStart) == 2) {
            slot->request_stop(event_of(zelto::ZeltoEventAppForceCancelTest));
        }
    });

    start({browse_run(4)});
    run_to_end();

    EXPECT_EQ(outcome.error, nullptr);
    EXPECT_EQ(recorder.count(kRunStart), 2);
    EXPECT_EQ(recorder.ids.back(), kNoMoreTests);
    EXPECT_FALSE(data.info.testsActive);
    EXPECT_TRUE(data.lastResult->interrupted);
    EXPECT_EQ(data.lastResult->interruptEvent, zelto::ZeltoEventAppForceCancelTest);
    EXPECT_EQ(slot, nullptr);
}

// A host may start the next series from its handler of the previous series'
// last event; the caller takes the old manager out of the slot first.
TEST_F(SeriesTest, ASeriesStartedAsThePreviousEndsKeepsItsManagerAndCounters) {
    std::unique_ptr<TestManager> previous;
    Finish second;
    utils::async::Task<void> second_waiter;
    steps_test::OnEvent next_series(events, kNoMoreTests, [&, started = false]() mutable {
        if (std::exchange(started, true)) {
            return;
        }
        previous = std::move(slot);
        // Its first run announces a browse run and waits for it.
        test::SeriesRequest request{.configs = {browse_run(0, 60000), browse_run(0)},
                                    .metadata = "second",
                                    .skipResultsSend = true};
        second_waiter =
            finish(test::run_series(std::move(request), context, services, &root, slot), second);
    });

    start({browse_run(0)}, "first");
    run_to_end();

    ASSERT_FALSE(second.finished);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(data.info.testsTotal, 2u);
    EXPECT_EQ(data.info.scenarioMetadata, "second");
    previous.reset();
    slot->request_stop(event_of(zelto::ZeltoEventAppForceCancelTest));
    EXPECT_TRUE(loop.run_until([&] { return second.finished; }, 30s));
    EXPECT_EQ(data.info.testsTotal, 0u);
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
}  // namespace manager_test
