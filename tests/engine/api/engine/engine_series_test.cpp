// Test series through the engine: what the host sees of a series, and the
// host calls that end or chain series from inside their events.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/api/engine/engine_impl.h"
#include "host_delegate.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;

// A host that can act from inside its event handler.
class ActingHost : public engine_test::RecordingHost {
public:
    // The base records the code first, so a reaction that counts events already finds the current
    // one in `codes`. The reaction then runs inside the engine's own call to the delegate:
    // whatever it asks of the engine arrives before that call has returned.
    void onEvent(zelto::EventType code) override {
        RecordingHost::onEvent(code);
        if (react) {
            react(code);
        }
    }

    // Empty until a test sets it, hence the check before the call, since calling an empty
    // std::function throws. Tests capture their locals by reference here, so it must not outlive
    // the test body.
    std::function<void(zelto::EventType)> react;
};

// Streaming runs: each run checks its configuration, fetches the stream
// settings from the local web service, whose video page is not found, skips
// every resolution and waits the least idle time the check accepts.
zelto::TestConfig quick_config(std::uint16_t repeat) {
    zelto::TestConfig config;
    config.setType(zelto::TestType::Streaming);
    // Counts the runs after the first: 0 gives one run, 2 gives three.
    config.setRepeat(repeat);
    config.setIdleTimeBeforeNextTest(1000);
    return config;
}

class EngineSeriesTest : public testing::Test {
protected:
    EngineSeriesTest() {
        engine->set_process_options(engine_test::wired_options());
        // Set before the start, so that the start event that `started` waits for reaches the host.
        engine->setDelegate(&host);
        engine->setPersistentStoragePath(folder.path() / "engine.db");
        engine->start("3.1.0", "3.1", loop.delegate());
        started = wait_for(zelto::ZeltoEventEngineStart);
    }

    ~EngineSeriesTest() override {
        // The reaction refers to locals of a test body that has already returned; the events of
        // the teardown must not reach it.
        host.react = nullptr;
        // A test may have taken the delegate away.
        engine->setDelegate(&host);
        engine->stop_tests("teardown");
        engine->stop();
        loop.run_until([&] { return engine->idle(); }, 60s);
    }

    bool wait_for(zelto::EventType code, long count = 1) {
        return loop.run_until([&] { return host.count(code) >= count; }, 60s);
    }
    bool series_over() {
        return loop.run_until(
            [&] {
                // Asks the engine's state and not the host's events, so it also works while no
                // delegate is set. Both must hold: the series flagged as over and its test manager
                // gone.
                return !engine->data().info.testsActive &&
                       engine->process()->test_manager() == nullptr;
            },
            60s);
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::WebServicePeer peer;
    engine_test::PeerDeployment deployment{peer};
    engine_test::ScratchFolder folder;
    ActingHost host;
    // Declared after the loop, the peer and the host, so it is destroyed before them.
    std::unique_ptr<zelto::pimpl::Engine> engine = std::make_unique<zelto::pimpl::Engine>();
    bool started = false;
};

TEST_F(EngineSeriesTest, TheSeriesSizeIsPublishedBeforeItsStartEvent) {
    ASSERT_TRUE(started);
    std::optional<std::uint32_t> totalAtStart;
    host.react = [&](zelto::EventType code) {
        if (code == zelto::ZeltoEventTestStart) {
            // Read inside the event, because the total is back at 0 once the series is over. If
            // the event never came, the optional would stay empty and the comparison fail.
            totalAtStart = engine->data().info.testsTotal;
        }
    };
    engine->start_tests({quick_config(0), quick_config(2), quick_config(1)}, "scenario", true);

    ASSERT_TRUE(series_over());
    // Each configuration gives its repeat plus one: 1 + 3 + 2 = 6.
    EXPECT_EQ(totalAtStart, 6u);
    EXPECT_EQ(engine->data().info.testsTotal, 0u);
    EXPECT_EQ(engine->data().info.scenarioMetadata, "scenario");
    ASSERT_TRUE(engine->data().lastResult);
    EXPECT_TRUE(std::regex_match(
        engine->data().lastResult->scenarioRunId,
        std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8[0-9a-f]{3}-[0-9a-f]{12}")))
        << engine->data().lastResult->scenarioRunId;
}

TEST_F(EngineSeriesTest, StopTestsEndsTheSeriesWithOrWithoutADelegate) {
    ASSERT_TRUE(started);
    for (const bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate ? "with delegate" : "without delegate");
        engine->setDelegate(&host);
        // Both passes share one engine and host, so the codes of the first must not count in the
        // second.
        host.codes.clear();
        int runs = 0;
        host.react = [&](zelto::EventType code) {
            // The counter moves only on a configuration analysis, which each run passes once. The
            // stop thus comes early in the second of five runs, from inside the event.
            if (code == zelto::ZeltoEventTestConfigAnalysis && ++runs == 2) {
                if (!withDelegate) {
                    engine->setDelegate(nullptr);
                }
                engine->stop_tests("user");
            }
        };
        engine->start_tests({quick_config(4)}, "", true);

        ASSERT_TRUE(series_over());
        EXPECT_EQ(runs, 2);
        if (withDelegate) {
            EXPECT_EQ(host.count(zelto::ZeltoEventTestNoMoreTests), 1);
        }
    }
}

TEST_F(EngineSeriesTest, ANewSeriesStartedFromTheLastEventOfTheOldOneRuns) {
    ASSERT_TRUE(started);
    int series = 0;
    host.react = [&](zelto::EventType code) {
        // Only the first end starts another series; without the count, the second end would start
        // a third.
        if (code == zelto::ZeltoEventTestNoMoreTests && ++series == 1) {
            engine->start_tests({quick_config(1)}, "second", true);
        }
    };
    engine->start_tests({quick_config(0)}, "first", true);

    // Two ends are awaited first, as the engine's state alone could be met by the end of the first
    // series.
    ASSERT_TRUE(wait_for(zelto::ZeltoEventTestNoMoreTests, 2));
    ASSERT_TRUE(series_over());
    // One start event per series, not per run: the two series hold one and two runs.
    EXPECT_EQ(host.count(zelto::ZeltoEventTestStart), 2);
    EXPECT_EQ(engine->data().info.scenarioMetadata, "second");
}

}  // namespace
