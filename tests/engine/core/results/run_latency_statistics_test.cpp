// The latency figures of a run in the live test record.
#include "engine/core/results/run_latency_statistics.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/results/live_test.h"

namespace {

namespace pimpl = zelto::pimpl;

// Checks computeStatistics, which turns the samples of the live record's latency phase into
// average, minimum, median and jitter, and fills the first server entry as well. The fixture
// presets the figures to -1, so one that was left alone can be told from a computed 0. One table
// covers runs with answered samples, the other runs without any, and the last test covers records
// that have no latency phase.
pimpl::TestLatencySample sample(double latency,
                                zelto::TestStatusType status = zelto::TestStatusOk) {
    pimpl::TestLatencySample s;
    s.status = status;
    s.latency = latency;
    return s;
}

pimpl::TestLatencySample lost() {
    // The latency of 0 would pull the minimum down to 0 if a lost sample were counted.
    return sample(0, zelto::TestStatusTimeout);
}

struct Figures {
    double average, minimum, median, jitter;
};

// A latency run whose figures and first server entry hold earlier values, so
// a figure that should stay untouched shows when it is overwritten.
class RunLatencyStatisticsTest : public ::testing::Test {
protected:
    RunLatencyStatisticsTest() {
        pimpl::TestConfig config;
        // This is the average expected when every sample is lost.
        config.speed.latency.samplesTimeout.fix(3000);
        auto& phase = core::results::reset_live_test(data, config, 4).speed->latency.value();
        phase.average = phase.minimum = phase.median = phase.jitter = -1;
        auto& server = phase.serversStats.emplace_back();
        server.average = server.minimum = server.jitter = -1;
    }

    // Looks the phase up on every call, because reset_live_test replaces the record; value()
    // throws if the mask created no latency phase.
    pimpl::TestSpeedLatency& phase() { return data.test->speed->latency.value(); }

    core::EngineData data;
};

TEST_F(RunLatencyStatisticsTest, FiguresOfTheAnsweredSamples) {
    // Jitter is the distance from the smallest to the largest answer: 40 - 10 = 30, 15 - 11 = 4
    // and 7 - 5 = 2. The median needs sorted samples: 10, 20, 30, 40 gives (20 + 30) / 2 = 25, and
    // 11, 12, 15 gives 12.
    const struct {
        const char* label;
        std::vector<pimpl::TestLatencySample> samples;
        Figures expected;
    } cases[] = {
        {"even count: median between the middle two",
         {sample(20), sample(10), sample(40), sample(30)},
         {25, 10, 25, 30}},
        {"odd count", {sample(12), sample(15), sample(11)}, {38.0 / 3, 11, 12, 4}},
        {"one answer among lost samples",
         {lost(), lost(), lost(), lost(), sample(18), lost(), lost(), lost(), lost(), lost()},
         {18, 18, 18, 0}},
        {"single sample", {sample(7.25)}, {7.25, 7.25, 7.25, 0}},
        {"cancelled samples do not count",
         {sample(5), sample(500, zelto::TestStatusCanceled), sample(7)},
         {6, 5, 6, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The figures are not reset between cases, so each call has to overwrite those of the case
        // before.
        phase().samples = c.samples;
        test_manager::latency::computeStatistics(*data.test, false);

        EXPECT_DOUBLE_EQ(phase().average, c.expected.average);
        EXPECT_DOUBLE_EQ(phase().minimum, c.expected.minimum);
        EXPECT_DOUBLE_EQ(phase().median, c.expected.median);
        EXPECT_DOUBLE_EQ(phase().jitter, c.expected.jitter);
        const auto& server = phase().serversStats.front();
        EXPECT_DOUBLE_EQ(server.average, c.expected.average);
        EXPECT_DOUBLE_EQ(server.minimum, c.expected.minimum);
        EXPECT_DOUBLE_EQ(server.jitter, c.expected.jitter);
    }
}

TEST_F(RunLatencyStatisticsTest, EverySampleLostReportsTheTimeOutUnlessInterrupted) {
    // With no answered sample only the phase average is written: the configured timeout of 3000,
    // or 0 when the run was interrupted. The interrupted flag decides this, not the sample
    // statuses.
    const struct {
        const char* label;
        std::vector<pimpl::TestLatencySample> samples;
        bool interrupted;
        double average;
    } cases[] = {
        {"all timed out", {lost(), lost(), lost()}, false, 3000},
        {"interrupted before any sample", {}, true, 0},
        {"interrupted after lost samples", {lost(), sample(0, zelto::TestStatusCanceled)}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        phase().samples = c.samples;
        test_manager::latency::computeStatistics(*data.test, c.interrupted);

        EXPECT_EQ(phase().average, c.average);
        // The -1 from the constructor has to survive all three cases, as nothing sets it again in
        // between.
        EXPECT_EQ(phase().minimum, -1);
        EXPECT_EQ(phase().median, -1);
        EXPECT_EQ(phase().jitter, -1);
        const auto& server = phase().serversStats.front();
        EXPECT_EQ(server.average, -1);
        EXPECT_EQ(server.minimum, -1);
        EXPECT_EQ(server.jitter, -1);
    }
}

TEST_F(RunLatencyStatisticsTest, NoLatencyPhaseFails) {
    // The phase can be missing in two ways: mask 1 gives a speed part without latency, mask 8
    // gives no speed part at all. Both have to throw.
    core::results::reset_live_test(data, {}, 1);
    EXPECT_THROW(test_manager::latency::computeStatistics(*data.test, false),
                 std::bad_optional_access);
    core::results::reset_live_test(data, {}, 8);
    EXPECT_THROW(test_manager::latency::computeStatistics(*data.test, false),
                 std::bad_optional_access);
}

}  // namespace
