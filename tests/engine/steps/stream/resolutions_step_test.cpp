// Step 32 over a scripted player: which resolutions play, what each sample
// ends with, what skips the rest, the average and the next step; then the
// closing of the part by step 34. One resolution is played for real.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/engine/view_container.h"
#include "engine/network/url/url.h"
#include "engine/steps/preparation/step_fixture.h"
#include "engine/steps/stream/stream_resolutions_step.h"
#include "engine/steps/stream/stream_stats_step.h"
#include "support/peers/streams/streams_peer.h"

namespace {

using namespace std::chrono_literals;
using preparation_test::BaseStep;
using preparation_test::Execution;
using preparation_test::StepId;
using utils::event_loop::ResumeReason;
namespace step = test_manager::step;

// What the scripted player does with one resolution.
struct Play {
    ResumeReason reason = ResumeReason::Ok;
    double rate = 80.0;
};

struct ScriptedPlayer {
    std::vector<Play> plays;  // in order; a run past the end plays ok at 80
    std::vector<std::string> urls;
};

utils::async::Task<ResumeReason> play_scripted(ScriptedPlayer& player, std::string url,
                                               zelto::pimpl::TestStreamSample& sample) {
    const Play play =
        player.urls.size() < player.plays.size() ? player.plays[player.urls.size()] : Play{};
    player.urls.push_back(std::move(url));
    sample.performanceRate = play.rate;
    sample.loadingTime = 120;
    co_return play.reason;
}

std::string stream_url(std::uint16_t resolution) {
    return "http://media.example/" + std::to_string(resolution) + ".webm";
}

class ResolutionsStepTest : public preparation_test::StepFixture {
protected:
    ResolutionsStepTest() {
        data.test->stream.emplace();
        auto& stream = data.test->config.stream;
        stream.resolutions.value = {360, 720, 1080};
        stream.idleTimeBeforeNextResolution.value = 0;
        stream.minTimeBetweenResolutionsStarts.value = 0;
        run_state.streamPlan.emplace();
    }

    void give_urls(const std::vector<std::uint16_t>& resolutions) {
        for (const std::uint16_t resolution : resolutions) {
            auto& info = run_state.streamPlan->streams[resolution];
            info.url = *network::Url::parse(stream_url(resolution));
            info.width = resolution * 16U / 9U;
            info.height = resolution;
        }
    }

    std::unique_ptr<step::StreamResolutionsStep> make_step(test::ViewFactory views = {}) {
        test_manager::stream::PlayStream play;
        if (!views) {
            play = [this](utils::event_loop::AsyncContext*, std::string url,
                          std::chrono::milliseconds, zelto::pimpl::TestStreamSample& sample) {
                return play_scripted(player, std::move(url), sample);
            };
        }
        return std::make_unique<step::StreamResolutionsStep>(
            &owner, &events, &data, &run_state, StepId{0}, std::move(views), std::move(play));
    }

    std::vector<int> statuses() const {
        std::vector<int> out;
        for (const auto& sample : part().samples) {
            out.push_back(static_cast<int>(sample.status));
        }
        return out;
    }

    // Step 34 after the resolutions.
    int part_after_stats() {
        step::StreamStatsStep stats(&owner, &events, &data, &run_state, StepId{0});
        EXPECT_EQ(execute(stats), BaseStep::Result(StepId{35}));
        return static_cast<int>(part().status);
    }

    const zelto::pimpl::TestStream& part() const { return *data.test->stream; }

    ScriptedPlayer player;
};

struct ResolutionCase {
    const char* name;
    double limit;
    std::vector<std::uint16_t> with_url;
    std::vector<Play> plays;
    std::vector<int> samples;
    long no_url_events;
    std::size_t skip_lines;
    double average;
    int part;
};

TEST_F(ResolutionsStepTest, EachResolutionEndsAsItsRunAndTheLimitDecides) {
    const std::vector<ResolutionCase> cases{
        {"only 720 has a stream",
         50,
         {720},
         {{ResumeReason::Ok, 72.5}},
         {1008, 1001, 1008},
         2,
         0,
         72.5,
         1001},
        {"a rate below the limit skips the rest",
         50,
         {360, 720, 1080},
         {{ResumeReason::Ok, 49.9}},
         {1001, 1008, 1008},
         0,
         2,
         49.9,
         1001},
        {"a rate equal to the limit plays on",
         50,
         {360, 720, 1080},
         {{ResumeReason::Ok, 50.0}, {ResumeReason::Ok, 50.0}, {ResumeReason::Ok, 50.0}},
         {1001, 1001, 1001},
         0,
         0,
         50.0,
         1001},
        {"without a limit a time-out plays on",
         0,
         {360, 720, 1080},
         {{ResumeReason::Timeout, 0.0}},
         {1005, 1001, 1001},
         0,
         0,
         (0.0 + 80 + 80) / 3,
         1001},
        {"a failure skips the rest under a limit",
         10,
         {360, 720, 1080},
         {{ResumeReason::Error, 0.0}},
         {1003, 1008, 1008},
         0,
         2,
         0.0,
         1003},
        {"no reason known still ends the sample",
         0,
         {360, 720, 1080},
         {{ResumeReason::NoResult, 30.0}},
         {1003, 1001, 1001},
         0,
         0,
         (30.0 + 80 + 80) / 3,
         1003},
        {"a plain stream address with no streams", 50, {}, {}, {1008, 1008, 1008}, 3, 0, 0.0, 1008},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        data.test->stream.emplace();
        data.test->config.stream.skipPerformanceLimit.value = c.limit;
        run_state.streamPlan.emplace();
        give_urls(c.with_url);
        player = ScriptedPlayer{.plays = c.plays, .urls = {}};
        recorder.ids.clear();
        logs.clear();

        auto resolutions = make_step();
        EXPECT_EQ(execute(*resolutions), BaseStep::Result(StepId{34}));

        EXPECT_FALSE(timer.isRunning());  // never bounded
        EXPECT_EQ(statuses(), c.samples);
        EXPECT_EQ(recorder.count(36435), c.no_url_events);
        EXPECT_EQ(logs.count("skipping resolution"), c.skip_lines);
        EXPECT_DOUBLE_EQ(part().performanceRateAverage, c.average);
        EXPECT_EQ(part().globalProgress, 100.0);
        EXPECT_EQ(part().player, "ffmpeg");
        EXPECT_EQ(recorder.ids.back(), 36410);
        EXPECT_EQ(part_after_stats(), c.part);
    }
}

TEST_F(ResolutionsStepTest, APlayedSampleCarriesItsStreamAndAFailureIsReportedBeforeItsSample) {
    data.test->config.stream.resolutions.value = {360};
    give_urls({360});
    auto& info = run_state.streamPlan->streams[360];
    info.codecId = "vp09.00.10.08";
    info.fps = 30;
    info.width = 70000;  // wider than a sample holds
    player.plays = {{ResumeReason::Error, 0.0}};

    auto resolutions = make_step();
    execute(*resolutions);

    ASSERT_EQ(part().samples.size(), 1U);
    const auto& sample = part().samples[0];
    EXPECT_EQ(sample.serverHost, "media.example");
    EXPECT_EQ(sample.codecId, "vp09.00.10.08");
    EXPECT_EQ(sample.width, static_cast<std::uint16_t>(70000));
    EXPECT_EQ(sample.transport, "direct");
    EXPECT_EQ(sample.loadingTime, 120U);
    EXPECT_EQ(player.urls, std::vector<std::string>{stream_url(360)});
    EXPECT_EQ(recorder.ids, (std::vector<int>{36300, 36400, 36440, 36420, 36410}));
}

TEST_F(ResolutionsStepTest, AnInterruptDuringTheWaitSkipsTheRestAndEndsTheTest) {
    give_urls({360, 720, 1080});
    data.test->config.stream.idleTimeBeforeNextResolution.value = 60000;
    auto resolutions = make_step();
    Execution out;
    start(*resolutions, out);
    ASSERT_TRUE(loop.run_until([&] { return recorder.count(36430) == 1; }, 5s));
    EXPECT_EQ(part().timeBeforeNextResolution, 60000U);
    resolutions->interrupt();
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }, 5s));

    EXPECT_EQ(out.result, BaseStep::Result(StepId{36}));
    EXPECT_EQ(statuses(), (std::vector<int>{1001, 1008, 1008}));
    EXPECT_TRUE(logs.contains("skipping resolution 720"));
    EXPECT_TRUE(logs.contains("skipping resolution 1080"));
    EXPECT_EQ(part().timeBeforeNextResolution, 0U);
    EXPECT_EQ(player.urls.size(), 1U);
}

// What the engine does with an event that ends the test: it interrupts the
// step that emitted it, from inside the emission.
class InterruptOnEvent final : public event::EventDelegateBase {
public:
    InterruptOnEvent(event::EventManager& events, int id, step_manager::BaseStep& step)
        : id_(id), step_(&step) {
        events.subscribe(this);
    }

    void onEvent(const event::Event& event) override {
        if (static_cast<int>(event.properties.definition->id) == id_ && !fired_) {
            fired_ = true;
            step_->interrupt();
        }
    }

private:
    int id_;
    step_manager::BaseStep* step_;
    bool fired_ = false;
};

TEST_F(ResolutionsStepTest, AnEventThatEndsTheTestLetsNoFurtherResolutionPlay) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> with_url;
        int ending_event;
        std::vector<int> samples;
        std::size_t played;
    };
    const std::vector<Case> cases{
        {"a resolution without a stream", {720, 1080}, 36435, {1008, 1008, 1008}, 0},
        {"a failed run without a limit", {360, 720, 1080}, 36440, {1003, 1008, 1008}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.test->stream.emplace();
        data.test->config.stream.skipPerformanceLimit.value = 0;
        run_state.streamPlan.emplace();
        give_urls(c.with_url);
        player = ScriptedPlayer{.plays = {{ResumeReason::Error, 0.0}}, .urls = {}};
        recorder.ids.clear();

        auto resolutions = make_step();
        InterruptOnEvent ending(events, c.ending_event, *resolutions);
        EXPECT_EQ(execute(*resolutions), BaseStep::Result(StepId{36}));

        EXPECT_EQ(statuses(), c.samples);
        EXPECT_EQ(player.urls.size(), c.played);
        EXPECT_EQ(recorder.count(36400), static_cast<long>(c.played));
    }
}

// A host view that counts the pictures it is given.
class CountingView final : public zelto::ViewContainer {
public:
    ImageConfig imageConfig() override { return {0, 256, 144}; }
    void pushFrame(const std::vector<std::uint8_t>&) override { ++frames; }
    void release() override { ++releases; }

    int frames = 0;
    int releases = 0;
};

TEST_F(ResolutionsStepTest, TheNativePlayerPlaysALocalStream) {
    zelto_test::peers::StreamsPeer streams({.media_folder = ZELTO_TEST_MEDIA_DIR, .ca = nullptr});
    auto& config = data.test->config.stream;
    config.resolutions.value = {144};
    config.durationLimit.value = 1000;
    run_state.streamPlan->streams[144].url = *network::Url::parse(streams.url("/clip_144.webm"));
    CountingView view;
    auto resolutions = make_step([&](std::uint32_t, std::uint32_t) { return &view; });

    EXPECT_EQ(execute(*resolutions), BaseStep::Result(StepId{34}));

    ASSERT_EQ(part().samples.size(), 1U);
    const auto& sample = part().samples[0];
    EXPECT_EQ(sample.status, zelto::TestStatusOk);
    EXPECT_EQ(sample.serverHost, "127.0.0.1");
    EXPECT_GT(sample.bytesTransferred, 0U);
    EXPECT_GT(view.frames, 0);
    EXPECT_EQ(view.releases, 1);
    EXPECT_EQ(recorder.count(36400), 1);
    EXPECT_EQ(recorder.count(36420), 1);
    EXPECT_FALSE(part().playerVersion.empty());
}

}  // namespace
