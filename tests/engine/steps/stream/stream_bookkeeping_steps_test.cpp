// The stream steps that only read and write the run's records: the switch
// (25) with what it leaves for the result document, the steps after the
// stream lists (27, 29), the skipped samples of a failed search (31) and the
// closing of the part (34).
#include <gtest/gtest.h>

#include <vector>

#include "engine/steps/preparation/step_fixture.h"
#include "engine/steps/stream/stream_ready_steps.h"
#include "engine/steps/stream/stream_set_config_step.h"
#include "engine/steps/stream/stream_source_switch_step.h"
#include "engine/steps/stream/stream_stats_step.h"

namespace {

using preparation_test::BaseStep;
using preparation_test::StepId;
using web_service::StreamFetchMode;
using web_service::StreamMode;
using zelto::StreamProviderType;
namespace step = test_manager::step;

class BookkeepingStepsTest : public preparation_test::StepFixture {
protected:
    BookkeepingStepsTest() {
        data.test->stream.emplace();
        run_state.streamPlan.emplace();
    }

    template <typename S>
    BaseStep::Result run_step() {
        S s(&owner, &events, &data, &run_state, StepId{0});
        return execute(s);
    }

    test::StreamPlan& plan() { return *run_state.streamPlan; }
    zelto::pimpl::TestStream& part() { return *data.test->stream; }
};

TEST_F(BookkeepingStepsTest, TheSwitchChoosesHowTheStreamsAreFound) {
    struct Case {
        StreamProviderType provider;
        StreamMode mode;
        StreamFetchMode fetch;
        StepId next;
    };
    const std::vector<Case> cases{
        {StreamProviderType::Url, StreamMode::Browser, StreamFetchMode::Browser, 32},
        {StreamProviderType::Youtube, StreamMode::Browser, StreamFetchMode::Browser, 33},
        {StreamProviderType::Youtube, StreamMode::Player, StreamFetchMode::Browser, 30},
        {StreamProviderType::None, StreamMode::Player, StreamFetchMode::Legacy, 26},
        {StreamProviderType::Youtube, StreamMode::Player, StreamFetchMode::None, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.next));
        plan().video.provider = c.provider;
        plan().video.mode = c.mode;
        plan().video.fetchMode = c.fetch;
        EXPECT_EQ(run_step<step::StreamSourceSwitchStep>(), BaseStep::Result(c.next));
        EXPECT_EQ(data.streamDocument.streamMode, static_cast<int>(c.mode));
        EXPECT_EQ(data.streamDocument.streamFetchMode, static_cast<int>(c.fetch));
    }
    EXPECT_TRUE(recorder.ids.empty());  // silent
}

TEST_F(BookkeepingStepsTest, TheSwitchRecordsTheWebPlayersVersion) {
    plan().video.mode = StreamMode::Browser;
    plan().video.webPlayer.emplace().version = "2.4.1";
    run_step<step::StreamSourceSwitchStep>();
    EXPECT_EQ(data.streamDocument.injectionVersion, "2.4.1");

    plan().video.webPlayer.reset();
    run_step<step::StreamSourceSwitchStep>();
    EXPECT_EQ(data.streamDocument.injectionVersion, "");
}

TEST_F(BookkeepingStepsTest, AfterThePageAManifestLeadsToItsFetch) {
    EXPECT_EQ(run_step<step::StreamAnalyzeReadyStep>(), BaseStep::Result(StepId{32}));
    plan().hasManifest = true;
    plan().manifestUrl = *network::Url::parse("http://media.example/m.mpd");
    EXPECT_EQ(run_step<step::StreamAnalyzeReadyStep>(), BaseStep::Result(StepId{28}));
    EXPECT_EQ(run_step<step::StreamAnalyzeMpdReadyStep>(), BaseStep::Result(StepId{32}));
    EXPECT_EQ(recorder.ids, (std::vector<int>{36200, 36210, 36200, 36210, 36800, 36810}));
}

TEST_F(BookkeepingStepsTest, AFailedSearchSkipsEveryResolutionButKeepsPlayedOnes) {
    data.test->config.stream.resolutions.value = {240, 360, 720};
    plan().hasManifest = true;
    auto& info = plan().streams[360];
    info.codec = "vp9";
    info.codecId = "vp09";
    info.width = 640;
    info.height = 360;
    info.fps = 30;
    // The web player measured the first before it failed; a fourth is surplus.
    part().samples.resize(4);
    part().samples[0].status = zelto::TestStatusOk;
    part().samples[0].resolution = 240;
    part().samples[0].performanceRate = 90;
    part().samples[1].status = zelto::TestStatusSkip;

    EXPECT_EQ(run_step<step::StreamSetConfigStep>(), BaseStep::Result(StepId{34}));

    const auto& samples = part().samples;
    ASSERT_EQ(samples.size(), 3U);
    EXPECT_EQ(samples[0].status, zelto::TestStatusOk);
    EXPECT_EQ(samples[0].performanceRate, 90);
    EXPECT_EQ(samples[1].status, zelto::TestStatusSkip);
    EXPECT_EQ(samples[1].resolution, 360);
    EXPECT_EQ(samples[1].width, 640);
    EXPECT_EQ(samples[1].codec, "vp9");
    EXPECT_EQ(samples[1].transport, "dash");
    EXPECT_EQ(samples[2].status, zelto::TestStatusSkip);
    EXPECT_EQ(samples[2].resolution, 720);
    EXPECT_EQ(samples[2].codec, "");
    EXPECT_TRUE(plan().streams.contains(720));  // looked up
    EXPECT_TRUE(recorder.ids.empty());          // silent
}

TEST_F(BookkeepingStepsTest, TheStatsCloseAPartStillRunning) {
    struct Case {
        const char* name;
        int before;
        std::vector<int> samples;
        int after;
    };
    const std::vector<Case> cases{
        {"played", 1000, {1008, 1001}, 1001}, {"nothing played", 1000, {1008, 1008}, 1008},
        {"no resolutions", 1000, {}, 1008},   {"a failed stream", 1003, {1003}, 1003},
        {"disabled", 1012, {}, 1012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        part().status = static_cast<zelto::TestStatusType>(c.before);
        part().samples.clear();
        for (const int status : c.samples) {
            part().samples.emplace_back().status = static_cast<zelto::TestStatusType>(status);
        }
        recorder.ids.clear();
        EXPECT_EQ(run_step<step::StreamStatsStep>(), BaseStep::Result(StepId{35}));
        EXPECT_EQ(static_cast<int>(part().status), c.after);
        EXPECT_EQ(recorder.ids, (std::vector<int>{36500, 36510}));
    }
}

}  // namespace
