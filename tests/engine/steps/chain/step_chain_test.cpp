// The chain of a run: which steps a test type and the flags file, with which
// successors; and whole runs over it, with stand-ins for the steps that ask
// the web service or measure, and one speed run with its real steps.
#include "engine/steps/chain/step_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "engine/steps/closing/measurement_end_step.h"
#include "engine/steps/preparation/metadata_step.h"
#include "engine/steps/speed/download_test_step.h"
#include "engine/steps/speed/upload_steps.h"
#include "support/peers/measurement/measurement_peer.h"

namespace chain_test {
namespace {

// One row: the inputs of a build and the complete map of steps it must file. Without a mask the
// build uses the one that belongs to the type. As whole maps are compared, a surplus step fails
// the row just as a missing one does.
struct ChainCase {
    const char* name;
    TestType type;
    std::optional<std::uint32_t> mask;
    bool metadata_start;
    bool metadata_end;
    bool skip_results_send;
    Chain chain;
};

// The closing steps that the rows start from. Followed from 36 the path is 36, 39, 38, 40. A 0
// means that the chain gave the step no successor, as with 41 and 42, which no other entry here
// points to.
const Chain kClosing{{42, 0}, {41, 0}, {40, 0}, {38, 40}, {39, 38}, {36, 39}};

// Works on its own copy of the base. Entries of `more` replace those with the same id, so {36, 37}
// over kClosing turns 36 -> 39 into 36 -> 37. The removals come last and therefore win over both.
Chain with(Chain base, const Chain& more, const std::vector<StepId>& without = {}) {
    for (const auto& [id, successor] : more) {
        base[id] = successor;
    }
    for (StepId id : without) {
        base.erase(id);
    }
    return base;
}

// The stream part, entered at 22 and left from 35 to 36. Many of its steps have no successor from
// the chain, so the map alone does not show the order in which they run.
const Chain kStreamBlock{{35, 36}, {34, 0}, {23, 34}, {31, 0}, {33, 0}, {32, 0}, {27, 0},
                         {29, 0},  {26, 0}, {28, 0},  {30, 0}, {25, 0}, {22, 25}};
// The browse part, entered at 16 and left from 21 to 36. A full run overrides that exit with 21 ->
// 22, which leads into the stream part instead of the closing.
const Chain kBrowseBlock{{21, 36}, {20, 0}, {17, 20}, {19, 0}, {16, 19}};

// The rows show how the parts are joined. Steps 3 and 4 both lead to the first phase measured: 5
// for download, 8 for upload, 12 for latency. Start metadata puts 2 after 1, and end metadata puts
// 37 between 36 and 39. Results that are not sent drop 41. Steps 18 and 24 belong to the browse
// and stream types alone: a full configuration lacks them, even when its mask of 8 leaves just the
// browse part.
const std::vector<ChainCase>& chain_cases() {
    static const std::vector<ChainCase> cases{
        {"download", TestType::SpeedDownload, std::nullopt, false, false, false,
         with(kClosing, {{15, 36}, {7, 15}, {6, 0}, {5, 0}, {4, 5}, {3, 5}, {1, 3}})},
        {"download from file", TestType::SpeedDownloadFile, std::nullopt, false, false, false,
         with(kClosing, {{15, 36}, {7, 15}, {6, 0}, {5, 0}, {4, 5}, {3, 5}, {1, 3}})},
        {"upload, results not sent", TestType::SpeedUpload, std::nullopt, false, false, true,
         with(kClosing, {{15, 36}, {11, 15}, {10, 0}, {9, 0}, {8, 0}, {4, 8}, {3, 8}, {1, 3}},
              {41})},
        {"latency", TestType::SpeedLatency, std::nullopt, false, false, false,
         with(kClosing, {{15, 36}, {14, 15}, {13, 0}, {12, 0}, {4, 12}, {3, 12}, {1, 3}})},
        {"speed with both metadata steps", TestType::Speed, std::nullopt, true, true, false,
         with(kClosing, {{37, 39},
                         {36, 37},
                         {15, 36},
                         {14, 15},
                         {13, 0},
                         {12, 0},
                         {11, 12},
                         {10, 0},
                         {9, 0},
                         {8, 0},
                         {7, 8},
                         {6, 0},
                         {5, 0},
                         {4, 5},
                         {3, 5},
                         {2, 3},
                         {1, 2}})},
        {"browse", TestType::Browse, std::nullopt, false, false, false,
         with(with(kClosing, kBrowseBlock), {{18, 19}, {1, 16}})},
        {"browse mask of a full configuration", TestType::Full, 8u, false, false, false,
         with(with(kClosing, kBrowseBlock), {{1, 16}})},
        {"stream", TestType::Streaming, std::nullopt, false, false, false,
         with(with(kClosing, kStreamBlock), {{24, 25}, {1, 22}})},
        {"full", TestType::Full, std::nullopt, false, false, false,
         with(with(with(kClosing, kStreamBlock), kBrowseBlock), {{21, 22},
                                                                 {15, 16},
                                                                 {14, 15},
                                                                 {13, 0},
                                                                 {12, 0},
                                                                 {11, 12},
                                                                 {10, 0},
                                                                 {9, 0},
                                                                 {8, 0},
                                                                 {7, 8},
                                                                 {6, 0},
                                                                 {5, 0},
                                                                 {4, 5},
                                                                 {3, 5},
                                                                 {1, 3}})},
        {"no test, end metadata", TestType::None, std::nullopt, false, true, false,
         with(kClosing, {{37, 39}, {36, 37}, {1, 36}})},
        {"no test, start metadata, results not sent", TestType::None, std::nullopt, true, false,
         true, with(kClosing, {{2, 36}, {1, 2}}, {41})},
    };
    return cases;
}

TEST_F(ChainTest, TheTypeAndTheFlagsDecideTheStepsAndTheirSuccessors) {
    for (const ChainCase& c : chain_cases()) {
        SCOPED_TRACE(c.name);
        // The runner is shared by all rows. Steps left from the previous row would stay in the map
        // wherever the new chain has none under that id.
        runner.registry().steps.clear();
        // The three flags are set for each row, false ones too, so that no row inherits a setting.
        config.environmentMetadataStart.value = c.metadata_start;
        config.environmentMetadataEnd.value = c.metadata_end;
        series.skipResultsSend = c.skip_results_send;

        build(c.type, c.mask);

        // chain() also checks that each step is filed under the id it reports itself.
        EXPECT_EQ(chain(), c.chain);
    }
}

// The map of ids cannot tell two classes with the same id apart, so this test looks at the class.
// The comparison is exact: a step of a derived class would not pass for its base.
TEST_F(ChainTest, TheFormOfAStepFollowsTheConfiguredType) {
    struct Case {
        TestType type;
        StepId id;
        // A pointer to an instance of filed_as lets a plain table row carry the expected class.
        bool (*filed_as_expected)(const StepRunner&, StepId);
    };
    const Case cases[] = {
        {TestType::SpeedDownloadFile, 5, &filed_as<test_manager::step::DownloadTest<true>>},
        {TestType::SpeedDownload, 5, &filed_as<test_manager::step::DownloadTest<false>>},
        {TestType::SpeedUploadFile, 9, &filed_as<test_manager::step::UploadTest<true>>},
        {TestType::Full, 9, &filed_as<test_manager::step::UploadTest<false>>},
        {TestType::Browse, 16, &filed_as<test_manager::step::GetBrowseConfigStep>},
        {TestType::Full, 16, &filed_as<test_manager::step::FullTestGetBrowseConfigStep>},
        {TestType::Streaming, 22, &filed_as<test_manager::step::GetStreamConfigStep>},
        {TestType::Full, 22, &filed_as<test_manager::step::FullTestGetStreamConfigStep>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " step " << c.id);
        runner.registry().steps.clear();
        build(c.type);
        EXPECT_TRUE(c.filed_as_expected(runner, c.id));
    }
}

// The first build must log nothing and the second must report the clash. The final map equals that
// of a single build, so the new steps took the places of the old ones. With no test to run, 1
// leads straight to 36.
TEST_F(ChainTest, BuildingIntoAFilledRunnerReplacesTheStepsWithAnError) {
    build(TestType::None);
    EXPECT_FALSE(log.contains("step already exist"));
    build(TestType::None);
    EXPECT_TRUE(log.contains("[test-runner] [error] step already exist for id 42"));
    EXPECT_EQ(chain(), with(kClosing, {{1, 36}}));
}

TEST_F(ChainTest, ASpeedRunGoesThroughEveryPhaseToTheEndOfTheSeries) {
    build(TestType::Speed);
    stand_in_for_configuration_steps();
    stand_in_for_measuring_steps();

    const auto out = run_chain();

    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(*out.value, StepRunner::Status::Done);
    // The order of these events is the order of the phases. Ids from 37300 to 37399 are filtered
    // out beforehand, so the comparison does not depend on them.
    EXPECT_EQ(events_without_flush(),
              (std::vector<int>{30100, 31100, 32030, 32400, 32500, 33000, 33030, 33400, 33500,
                                34000, 34400, 34500, 37000, 37100, 37200, 37210, 30200, 30300}));
    EXPECT_EQ(data.test->speed->status, zelto::TestStatusOk);
    EXPECT_EQ(data.test->globalStatus, zelto::TestStatusOk);
    // One run hands in its result exactly once.
    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
}

TEST_F(ChainTest, AFullRunClosesTheBrowsePartAndSkipsAStreamWithoutStreams) {
    build(TestType::Full);
    stand_in_for_configuration_steps();
    stand_in_for_measuring_steps();
    // What the stand-in for the stream configuration leaves out: a video whose
    // address is the stream, so no resolution has one to play.
    run_state.streamPlan.emplace().video.provider = zelto::StreamProviderType::Url;

    const auto out = run_chain();

    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(*out.value, StepRunner::Status::Done);
    EXPECT_EQ(data.test->speed->status, zelto::TestStatusOk);
    EXPECT_EQ(data.test->browse->status, zelto::TestStatusOk);
    // The stream part ends as skipped, yet its closing event 36510 and the final 30200 still come:
    // a part that cannot run does not stop the chain.
    EXPECT_EQ(data.test->stream->status, zelto::TestStatusSkip);
    EXPECT_TRUE(recorder.contains(35510));
    EXPECT_TRUE(recorder.contains(36510));
    EXPECT_TRUE(recorder.contains(30200));
}

TEST_F(ChainTest, AnInterruptedRunWithEndMetadataStillReachesItsLastStep) {
    config.environmentMetadataEnd.value = true;
    build(TestType::SpeedDownload);
    stand_in_for_configuration_steps();
    stand_in_for_measuring_steps();
    // An end-metadata step that never gets its text sends the run back to 36
    // every time.
    steps_test::Journal journal;
    // Takes the place of step 37, so it too must come after the build. It gets the successor 39
    // that the chain gives 37 but yields 36 instead.
    runner.registry().add(
        std::make_unique<steps_test::RunStep<
            step_manager::InterruptibleStep<test_manager::step::kMetadataEndInfo>>>(
            &runner, &events, &data, &run_state, StepId{39},
            steps_test::Script{.result = StepId{36}}, journal));
    // Interrupts from inside the event, while the step that raised it is the current one. The
    // object must live until the run is over.
    steps_test::OnEvent interrupt_in_pause(events, 32500, [&] { runner.interrupt_current(); });

    const auto out = run_chain();

    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(*out.value, StepRunner::Status::Done);
    EXPECT_EQ(journal, (steps_test::Journal{"reset 37"}));
    // Two executions, no more: 37 sends the run back to 36 once, and the second pass has to lead
    // on to the closing. Otherwise the two steps would hand the run to each other without end. The
    // cast relies on 36 being filed as this class.
    EXPECT_EQ(static_cast<const test_manager::step::MeasurementEndStep*>(runner.find_step(36))
                  ->executions(),
              2u);
    EXPECT_TRUE(recorder.contains(30500));
    EXPECT_TRUE(recorder.contains(30200));
    // The phase that was interrupted is not started a second time.
    EXPECT_EQ(recorder.count(32500), 1);
}

// The speed part with its real steps against the local web service and a
// measurement server: every phase measures, in the chain's order, each under
// a connection id of its own.
TEST_F(ChainTest, ASpeedRunMeasuresEveryPhaseAgainstTheMeasurementServer) {
    using zelto_test::peers::MeasurementRequest;
    // The server's options are set before it is constructed from them, and the web service is told
    // about it before the chain runs.
    zelto_test::peers::MeasurementPeerOptions options;
    options.download_rate = 8'000'000;
    zelto_test::peers::MeasurementPeer measurement(options);
    peer.set_measurement_servers(measurement);
    // The address the web service reports, so the run's network stays as it was.
    data.network.ipV4->address = "127.0.0.1";
    auto& speed = config.speed;
    speed.download.duration.fix(600);
    speed.upload.duration.fix(600);
    // The slow start of 100 is well below the duration of 600, so each transfer goes on after it.
    speed.download.slowStartPeriod.fix(100);
    speed.upload.slowStartPeriod.fix(100);
    speed.download.threads.fix(2);
    speed.upload.threads.fix(2);
    speed.latency.samples.fix(3);
    build(TestType::Speed);
    // Step 1 alone is replaced; step 3 really asks the web service for its settings and the phases
    // really measure.
    replace<StandIn<test_manager::step::kConfigAnalysisInfo>>(1);

    const auto out = run_chain();

    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(*out.value, StepRunner::Status::Done);
    // The real steps may raise further events, so only the ids listed here are compared. Repeats
    // are kept by the filter: a phase that started twice would fail the test too.
    const std::vector<int> starts{30100, 31100, 32030, 32400, 32500, 33000, 33030,
                                  33400, 33500, 34000, 34400, 34500, 37000};
    std::vector<int> seen;
    std::copy_if(recorder.ids.begin(), recorder.ids.end(), std::back_inserter(seen), [&](int id) {
        return std::find(starts.begin(), starts.end(), id) != starts.end();
    });
    EXPECT_EQ(seen, starts) << testing::PrintToString(recorder.ids);
    EXPECT_FALSE(recorder.contains(30500));

    const zelto::pimpl::TestSpeed& result = data.test->speed.value();
    EXPECT_EQ(result.status, zelto::TestStatusOk);
    // Asserted, not merely expected, because the lines below dereference all three parts.
    ASSERT_TRUE(result.download && result.upload && result.latency);
    EXPECT_GT(result.download->bytesTransferred, 0U);
    EXPECT_GT(result.download->averageIncludingSlowStart, 0.0);
    EXPECT_GT(result.upload->bytesTransferred, 0U);
    EXPECT_GT(result.upload->averageIncludingSlowStart, 0.0);
    // The 3 samples configured above, so no sample was lost or added.
    EXPECT_EQ(result.latency->samples.size(), 3U);
    EXPECT_GT(result.latency->average, 0.0);
    EXPECT_EQ(run_state.uploadPayload.size(), run_state.upload.randomBufferSize);

    // A set for each endpoint: requests that repeat an id fall together, so two threads with
    // several requests still leave one entry if they share the phase's id.
    std::map<MeasurementRequest::Endpoint, std::set<std::string>> ids;
    for (const MeasurementRequest& request : measurement.requests()) {
        ids[request.endpoint].insert(request.connection_id);
    }
    // Expects exactly one id for the endpoint. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value, and so it must handle an empty set itself: it returns an
    // empty string rather than dereference begin(), and the length checks below then fail.
    const auto phase_id = [&](MeasurementRequest::Endpoint endpoint) {
        const auto& found = ids[endpoint];
        EXPECT_EQ(found.size(), 1U);
        return found.empty() ? std::string() : *found.begin();
    };
    const std::string download_id = phase_id(MeasurementRequest::Endpoint::download);
    const std::string upload_id = phase_id(MeasurementRequest::Endpoint::upload);
    EXPECT_EQ(download_id.size(), 8U);
    EXPECT_EQ(upload_id.size(), 8U);
    // The id kept in the run's state must be the one the server received, not just one of the
    // right length.
    EXPECT_EQ(run_state.downloadConnectionId.value, download_id);
    EXPECT_EQ(run_state.uploadConnectionId.value, upload_id);
    EXPECT_TRUE(run_state.downloadConnectionId.echoed);
    EXPECT_TRUE(run_state.uploadConnectionId.echoed);
}

}  // namespace
}  // namespace chain_test
