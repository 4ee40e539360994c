// Steps 26 and 28 against the local web service, with the video page and the
// manifest served by the streams peer from a folder of their own: what is
// sent, what becomes the run's streams, and every way the search fails.
#include "engine/steps/stream/stream_list_steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/utils/base64.h"
#include "engine/steps/preparation/config_step_fixture.h"
#include "engine/steps/preparation/stream_config_step.h"
#include "support/peers/streams/streams_peer.h"
#include "support/scratch_folder.h"

namespace {

using preparation_test::BaseStep;
using preparation_test::StepId;
using zelto_test::peers::WebServiceReply;
namespace step = test_manager::step;

constexpr const char* kPage = "<html><body>video 42</body></html>";
constexpr const char* kManifest = "<MPD></MPD>";

nlohmann::json stream_entry(const std::string& url, int height) {
    return {{"CodecId", "avc1"},        {"CodecName", "h264"}, {"Fps", 25},
            {"Width", height * 16 / 9}, {"Height", height},    {"URL", url}};
}

class StreamListStepsTest : public preparation_test::ConfigStepTest {
protected:
    StreamListStepsTest() {
        write("watch.html", kPage);
        write("empty.html", "");
        write("list.mpd", kManifest);
        data.test->stream.emplace();
        test::StreamPlan& plan = run_state.streamPlan.emplace();
        plan.video.provider = zelto::StreamProviderType::Youtube;
        plan.video.url = url("/watch.html");
        plan.requestHeaders = {{"Referer", "https://v.example/"}, {"Cookie", "session=s3cr3t"}};
        // A list from before: replaced only by a list taken whole.
        plan.streams[144].codecId = "old";
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder.path() / name) << text;
    }
    network::Url url(std::string_view path) { return *network::Url::parse(pages.url(path)); }

    template <typename S>
    BaseStep::Result run_step() {
        S s(&owner, &events, &data, &run_state, StepId{0}, manager.get());
        return execute(s);
    }

    test::StreamPlan& plan() { return *run_state.streamPlan; }

    zelto_test::ScratchFolder folder;
    zelto_test::peers::StreamsPeer pages{{.media_folder = folder.path().string(), .ca = nullptr}};
};

TEST_F(StreamListStepsTest, ThePageGivesTheStreamsAndTheManifest) {
    peer.script(
        "getStreams",
        WebServiceReply{.body = {{"Duration", 3},
                                 {"DashManifestURL", pages.url("/list.mpd")},
                                 {"AStream360p", stream_entry("http://m.example/3", 360)},
                                 {"AStream720p", stream_entry("http://m.example/7", 720)}}});

    EXPECT_EQ(run_step<step::StreamFetchStep>(), BaseStep::Result(StepId{27}));

    EXPECT_EQ(recorder.ids, (std::vector<int>{36100, 36110}));
    const auto sent = peer.requests_of("getStreams");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].body.value("pageBody", ""), utils::base64_encode(kPage));
    ASSERT_EQ(plan().streams.size(), 2U);
    EXPECT_EQ(plan().streams.at(720).url->text(), "http://m.example/7");
    EXPECT_EQ(plan().streams.at(360).fps, 25);
    EXPECT_TRUE(plan().hasManifest);
    EXPECT_EQ(plan().manifestUrl->text(), pages.url("/list.mpd"));
    // The headers are logged, their secrets are not.
    EXPECT_TRUE(log.contains("Referer: https://v.example/"));
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_TRUE(log.contains("Cookie: "));
}

TEST_F(StreamListStepsTest, TheManifestGivesTheStreamsToPlay) {
    plan().manifestUrl = url("/list.mpd");
    plan().hasManifest = true;
    peer.script("getStreamsMpd",
                WebServiceReply{.body = {{"Stream240p", stream_entry("http://m.example/2", 240)}}});

    EXPECT_EQ(run_step<step::StreamFetchMpdStep>(), BaseStep::Result(StepId{29}));

    EXPECT_EQ(recorder.ids, (std::vector<int>{36700, 36710}));
    const auto sent = peer.requests_of("getStreamsMpd");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].body.value("mpd", ""), utils::base64_encode(kManifest));
    ASSERT_EQ(plan().streams.size(), 1U);
    EXPECT_EQ(plan().streams.at(240).height, 240U);
}

TEST_F(StreamListStepsTest, AFailedSearchReportsItselfAndGoesToTheSkippedSamples) {
    struct Case {
        const char* name;
        const char* page;
        std::optional<nlohmann::json> reply;  // none: the built-in one
        int event;
        const char* log;
    };
    const std::vector<Case> cases{
        {"page missing", "/missing.html", std::nullopt, 36130,
         "failed to fetch page http://127.0.0.1"},
        {"empty page", "/empty.html", std::nullopt, 36140, nullptr},
        {"web service error", "/watch.html", nlohmann::json(nullptr), 36130, "getStreams error"},
        {"a stream given as a text", "/watch.html",
         nlohmann::json{{"AStream360p", stream_entry("http://m.example/3", 360)},
                        {"AStream720p", "http://m.example/7"}},
         36130, "failed parsing streams"},
        {"a stream address that does not parse", "/watch.html",
         nlohmann::json{{"AStream360p", stream_entry("no address", 360)}}, 36130,
         "invalid url no address"},
        {"a manifest address that does not parse", "/watch.html",
         nlohmann::json{{"DashManifestURL", "no manifest"},
                        {"AStream360p", stream_entry("http://m.example/3", 360)}},
         36130, "failed to parse dash manifest url no manifest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan().video.url = url(c.page);
        if (c.reply && c.reply->is_null()) {
            peer.script("getStreams", WebServiceReply{.status = 500});
        } else if (c.reply) {
            peer.script("getStreams", WebServiceReply{.body = *c.reply});
        }
        recorder.ids.clear();
        log.clear();

        EXPECT_EQ(run_step<step::StreamFetchStep>(), BaseStep::Result(StepId{31}));

        EXPECT_TRUE(recorder.contains(c.event));
        EXPECT_FALSE(recorder.contains(36110));
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log));
        }
        EXPECT_EQ(plan().streams.size(), 1U);
        EXPECT_EQ(plan().streams.at(144).codecId, "old");
        EXPECT_FALSE(plan().hasManifest);
    }
}

TEST_F(StreamListStepsTest, AFailedManifestSearchReportsItsOwnEvents) {
    plan().hasManifest = true;
    plan().manifestUrl = url("/empty.html");
    EXPECT_EQ(run_step<step::StreamFetchMpdStep>(), BaseStep::Result(StepId{31}));
    EXPECT_TRUE(recorder.contains(36740));

    plan().manifestUrl = url("/missing.mpd");
    EXPECT_EQ(run_step<step::StreamFetchMpdStep>(), BaseStep::Result(StepId{31}));
    EXPECT_TRUE(recorder.contains(36730));
    EXPECT_TRUE(peer.requests_of("getStreamsMpd").empty());
}

// The result document's stream values belong to one run: the configuration
// step forgets them first, so a refused configuration leaves none behind.
TEST_F(StreamListStepsTest, TheConfigurationStepForgetsThePreviousRunsPageValues) {
    data.streamDocument = {.streamFetchMode = 2,
                           .streamMode = 1,
                           .injectionVersion = "7",
                           .browserConsole = "console",
                           .jsLog = "js"};
    peer.script("getStreamConfig", WebServiceReply{.status = 500});
    step::FullTestGetStreamConfigStep config(&owner, &events, &data, &run_state, StepId{25},
                                             refresh_network, manager.get(), false);

    EXPECT_EQ(execute(config), BaseStep::Result(StepId{36}));

    EXPECT_EQ(data.streamDocument.streamMode, 0);
    EXPECT_EQ(data.streamDocument.streamFetchMode, 0);
    EXPECT_EQ(data.streamDocument.injectionVersion, "");
    EXPECT_EQ(data.streamDocument.browserConsole, "");
    EXPECT_EQ(data.streamDocument.jsLog, "");
}

}  // namespace
