// Assembling the last result from the live record and the engine's snapshots.
#include "engine/core/results/result_assembly.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/results/live_test.h"
#include "engine/runtime/utils/time.h"

namespace {

namespace pimpl = zelto::pimpl;
using core::results::RunTimes;

// Checks how build_result assembles data.lastResult from the live record in data.test, the
// snapshots in EngineData, the run's times and a run id. The small builders make snapshots that
// differ in a single value, and the fixture puts a different one into each slot. The tests then
// change the engine data before or after the call to see what is replaced, what stays absent and
// that the result does not follow later changes. The last test stands apart and checks the tick
// clock against the system clock.
pimpl::Location location_at(double latitude) {
    pimpl::Location location;
    location.latitude = latitude;
    return location;
}

pimpl::Network network_of(std::uint32_t type_system) {
    pimpl::Network network;
    network.typeSystem = type_system;
    return network;
}

pimpl::Environment environment_at(double battery) {
    pimpl::Environment environment;
    environment.batteryLevel = battery;
    return environment;
}

// Engine data whose every snapshot differs from its neighbours, so a slot
// copied into the wrong result field shows.
class ResultAssemblyTest : public ::testing::Test {
protected:
    ResultAssemblyTest() {
        data.info.app.appVersion = "2.15.12";
        data.info.scenarioMetadata = "scenario-metadata";
        data.device.systemModel = "model";
        // The current network and location carry 1, which no expected result field has. A result
        // built from the current value instead of the start (2), end (3) or last slot (4)
        // therefore fails.
        data.network = network_of(1);
        data.networkStart = network_of(2);
        data.networkEnd = network_of(3);
        data.networkBest = network_of(4);
        data.location = location_at(1);
        data.locationStart = location_at(2);
        data.locationEnd = location_at(3);
        data.locationUser = location_at(4);
        data.geocoding.emplace().country = "FR";
        data.environmentStart = environment_at(0.25);
        data.environmentEnd = environment_at(0.75);

        pimpl::TestConfig config;
        config.type.fix(zelto::TestType::Full);
        // This has to come before the writes below: mask 31 creates the speed, browse and stream
        // parts that they dereference.
        auto& test = core::results::reset_live_test(data, config, 31);
        test.interrupted = true;
        // Only equality with the live record matters for these two ids; they differ from each
        // other so that a swap shows.
        test.interruptEvent = static_cast<zelto::EventType>(34300);
        test.interruptStep = static_cast<zelto::EventType>(32100);
        test.globalStatus = zelto::TestStatusCanceled;
        test.globalBytesTransferred = 123456789;
        test.speed->status = zelto::TestStatusOk;
        test.speed->download->peak = 99.5;
        test.browse->status = zelto::TestStatusCanceled;
        test.stream->status = zelto::TestStatusSkip;
        test.ispApi.emplace().ipv4 = "192.0.2.1";
    }

    core::EngineData data;
};

TEST_F(ResultAssemblyTest, EverySnapshotGoesToItsField) {
    const auto& result = core::results::build_result(data, {}, "run-1");
    const auto& test = *data.test;
    // The result is returned by reference to data.lastResult, so the caller and the engine data
    // share one object.
    EXPECT_EQ(&result, &*data.lastResult);

    // Each check is a lambda, run in the loop below. The speed and ispApi checks also ask for a
    // concrete value, because two empty optionals would compare equal.
    const struct {
        const char* field;
        std::function<bool()> holds;
    } cases[] = {
        {"interrupted", [&] { return result.interrupted; }},
        {"interruptEvent", [&] { return result.interruptEvent == test.interruptEvent; }},
        {"interruptStep", [&] { return result.interruptStep == test.interruptStep; }},
        {"globalStatus", [&] { return result.globalStatus == zelto::TestStatusCanceled; }},
        {"globalBytesTransferred", [&] { return result.globalBytesTransferred == 123456789; }},
        {"scenarioMetadata", [&] { return result.scenarioMetadata == "scenario-metadata"; }},
        {"scenarioRunId", [&] { return result.scenarioRunId == "run-1"; }},
        {"app", [&] { return result.app == data.info.app; }},
        {"device", [&] { return result.device == data.device; }},
        {"networkStart", [&] { return result.networkStart.typeSystem == 2; }},
        {"networkEnd", [&] { return result.networkEnd.typeSystem == 3; }},
        {"networkBest", [&] { return result.networkBest.typeSystem == 4; }},
        {"locationStart", [&] { return result.locationStart == location_at(2); }},
        {"locationEnd", [&] { return result.locationEnd == location_at(3); }},
        {"locationUser", [&] { return result.locationUser == location_at(4); }},
        {"locationGeocoding", [&] { return result.locationGeocoding == data.geocoding; }},
        {"environmentStart", [&] { return result.environmentStart == environment_at(0.25); }},
        {"environmentEnd", [&] { return result.environmentEnd == environment_at(0.75); }},
        {"speed",
         [&] { return result.speed == test.speed && result.speed->download->peak == 99.5; }},
        {"browse", [&] { return result.browse == test.browse; }},
        {"stream", [&] { return result.stream == test.stream; }},
        {"ispApi", [&] { return result.ispApi == test.ispApi && result.ispApi.has_value(); }},
        {"config", [&] { return result.config == test.config; }},
    };
    for (const auto& c : cases) {
        // An EXPECT lets the loop go on, so a single run of the test names every wrong field.
        EXPECT_TRUE(c.holds()) << c.field;
    }
}

TEST_F(ResultAssemblyTest, FieldsTheRunDoesNotFillKeepTheirDefaults) {
    // Fills an earlier result with values that neither the live record nor the snapshots supply.
    // build_result has to start from a fresh result; updating the old one in place would let these
    // values through. The reference points into data.lastResult, so it no longer shows the old
    // values after the call.
    auto& stale = data.lastResult.emplace();
    stale.resultId = 7;
    stale.resultKey = "key";
    stale.score = 80;
    stale.metadata = "metadata";
    stale.share.emplace();
    stale.countryStats.resize(2);
    stale.localRecord.emplace();

    const auto& result = core::results::build_result(data, {}, "run-1");

    // Comparing with a default-constructed result keeps the checks right even if a default value
    // changes.
    const pimpl::TestResult defaults;
    EXPECT_EQ(result.resultId, defaults.resultId);
    EXPECT_EQ(result.resultKey, defaults.resultKey);
    EXPECT_EQ(result.score, defaults.score);
    EXPECT_EQ(result.metadata, defaults.metadata);
    EXPECT_FALSE(result.share);
    EXPECT_TRUE(result.countryStats.empty());
    EXPECT_FALSE(result.countryRecord);
    EXPECT_TRUE(result.localStats.empty());
    EXPECT_FALSE(result.localRecord);
    EXPECT_FALSE(result.editable);
}

TEST_F(ResultAssemblyTest, AbsentSnapshotsAndPartsStayAbsent) {
    // An empty optional in the engine data has to arrive as an empty optional, not as a default
    // object that would look like a real location.
    data.locationStart.reset();
    data.locationEnd.reset();
    data.locationUser.reset();
    data.geocoding.reset();
    // Mask 1 creates speed with its download phase alone, and the new record drops the browse,
    // stream and ispApi values set by the constructor.
    core::results::reset_live_test(data, {}, 1);

    const auto& result = core::results::build_result(data, {}, "run-1");

    EXPECT_FALSE(result.locationStart);
    EXPECT_FALSE(result.locationEnd);
    EXPECT_FALSE(result.locationUser);
    EXPECT_FALSE(result.locationGeocoding);
    // The next two lines dereference speed, so the test has to stop here if it is absent.
    ASSERT_TRUE(result.speed);
    EXPECT_TRUE(result.speed->download);
    EXPECT_FALSE(result.speed->upload);
    EXPECT_FALSE(result.browse);
    EXPECT_FALSE(result.stream);
    EXPECT_FALSE(result.ispApi);
}

TEST_F(ResultAssemblyTest, DatesAreWholeSecondsAndTheElapsedTimeMilliseconds) {
    // The products below need 64 bits: a day is 86,400 * 10,000,000 = 864,000,000,000 ticks.
    constexpr std::int64_t kSecond = utils::kTicksPerSecond;
    // The elapsed time comes from the ticks, not from the truncated dates. From 100.9 s to 103.4 s
    // the dates are 100 and 103, yet the elapsed time is 2500 ms and not 3000. With 10,000 ticks
    // to the millisecond, 15,999 ticks give 1 ms.
    const struct {
        const char* label;
        RunTimes times;
        std::uint64_t date_start;
        std::uint64_t date_end;
        std::uint32_t elapsed_ms;
    } cases[] = {
        {"truncated toward zero", {1009 * kSecond / 10, 1034 * kSecond / 10}, 100, 103, 2500},
        {"sub-millisecond rest dropped", {0, 15'999}, 0, 0, 1},
        {"same instant", {42 * kSecond, 42 * kSecond}, 42, 42, 0},
        {"a day", {0, 86'400 * kSecond}, 0, 86'400, 86'400'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& result = core::results::build_result(data, c.times, "run-1");
        EXPECT_EQ(result.dateStart, c.date_start);
        EXPECT_EQ(result.dateEnd, c.date_end);
        EXPECT_EQ(result.globalTimeElapsed, c.elapsed_ms);
    }
}

TEST_F(ResultAssemblyTest, RunsOfOneSeriesShareTheSeriesSnapshots) {
    // Taken by value on purpose of the comparison: a reference would point at data.lastResult,
    // which the second call replaces, and the checks below would compare the second result with
    // itself.
    const auto first = core::results::build_result(data, {}, "series");
    // The next run of the series: a new live record, the current network and
    // location move on, the series' start snapshots do not.
    core::results::reset_live_test(data, {}, 8);
    data.network = network_of(9);
    data.location = location_at(9);
    data.networkEnd = network_of(10);
    const auto second = core::results::build_result(data, {}, "series");

    EXPECT_EQ(second.scenarioRunId, first.scenarioRunId);
    EXPECT_EQ(second.networkStart, first.networkStart);
    EXPECT_EQ(second.locationStart, first.locationStart);
    EXPECT_EQ(second.networkEnd.typeSystem, 10u);
    // Mask 8 creates no speed part, so the one from the first run must not linger in the new
    // result.
    EXPECT_FALSE(second.speed);
}

TEST_F(ResultAssemblyTest, ResultIsACopyOfTheLiveRecord) {
    auto& result = core::results::build_result(data, {}, "run-1");
    // Changes to the live record after the call must not reach the result: it keeps the peak of
    // 99.5 from the constructor and the repeat of 0 that was in the configuration at the time of
    // the call.
    data.test->speed->download->peak = 1;
    data.test->config.repeat.fix(5);
    EXPECT_EQ(result.speed->download->peak, 99.5);
    EXPECT_EQ(result.config.repeat.value, 0);
}

TEST_F(ResultAssemblyTest, NoLiveRecordFails) {
    // A live record is a precondition of build_result; without one it throws instead of returning
    // a result of defaults.
    data.test.reset();
    EXPECT_THROW(core::results::build_result(data, {}, "run-1"), std::bad_optional_access);
}

TEST(SystemTicksTest, CountsHundredNanosecondsSince1970) {
    using namespace std::chrono;
    // The tick reading is bracketed by two clock readings in microseconds. One microsecond is 10
    // ticks, so ticks / 10 brings it to the same unit. The bounds hold as long as the system clock
    // is not set back in between.
    const auto before = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    const auto ticks = utils::system_ticks_now();
    const auto after = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    EXPECT_GE(ticks / 10, before.count());
    EXPECT_LE(ticks / 10, after.count());
}

}  // namespace
