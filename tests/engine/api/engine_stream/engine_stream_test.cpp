// Streaming runs through the engine, end to end on loopback, one per road to
// the streams: the web service hands out a video whose page is fetched (and
// its DASH manifest after it), one whose page is analysed in the browser, and
// one played in the browser's web player; the streams peer serves the pages
// and the test media. Each run plays every resolution it can, reports its
// events and samples, and uploads a result that carries them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/engine/delegate.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/api/engine/view_container.h"
#include "engine/api/engine_run.h"
#include "engine/core/engine_process/engine_fixture.h"
#include "engine/runtime/utils/base64.h"
#include "engine/tests/browse/recording_view.h"
#include "support/browser_processes.h"
#include "support/local_services.h"
#include "support/log_capture.h"
#include "support/peers/streams/stream_pages.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using zelto_test::peers::web_service::StreamPath;
namespace pages = zelto_test::peers::stream_pages;

// Hands out views as a host does: of the size asked for, or 1280x720 when the
// engine leaves the size to the host (the web player's).
class StreamingHost final : public zelto::Delegate {
public:
    zelto::ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) override {
        return add(width, height);
    }
    zelto::ViewContainer* createStreamViewContainer(unsigned width, unsigned height) override {
        return add(width, height);
    }
    void onEvent(zelto::EventType code) override { codes.push_back(static_cast<int>(code)); }

    long count(zelto::EventType code) const {
        return std::ranges::count(codes, static_cast<int>(code));
    }

    std::vector<int> codes;
    std::vector<std::unique_ptr<zelto_test::RecordingView>> views;

private:
    zelto::ViewContainer* add(unsigned width, unsigned height) {
        const bool host_size = width == 0 || height == 0;
        views.push_back(
            std::make_unique<zelto_test::RecordingView>(zelto::ViewContainer::ImageConfig{
                0, host_size ? 1280 : width, host_size ? 720 : height}));
        return views.back().get();
    }
};

// The stream events (36xxx) in order, without the progress updates and the
// countdown ticks: how many of those a run gives depends on the clock.
std::vector<int> stream_events(const std::vector<int>& codes) {
    std::vector<int> kept;
    for (const int code : codes) {
        if (code >= 36000 && code < 37000 &&
            code != zelto::ZeltoEventTestStreamVideoProgressUpdate &&
            code != zelto::ZeltoEventTestStreamTimeBeforeNextResolutionUpdate) {
            kept.push_back(code);
        }
    }
    return kept;
}

// The port of the ZELTO_WEB_SERVICE_URL this program was started with
// (test_program.cmake), 0 when none: the engine fixed the browser's warm-up
// page, the web service's "/", from it while it loaded, and the web player
// plays only after a warm-up that loaded.
std::uint16_t warm_up_port() {
    const char* url = std::getenv("ZELTO_WEB_SERVICE_URL");
    const std::string_view text = url != nullptr ? url : "";
    const std::size_t colon = text.rfind(':');
    const std::size_t slash = text.find('/', colon);
    std::uint16_t port = 0;
    if (colon != std::string_view::npos && slash != std::string_view::npos) {
        std::from_chars(text.data() + colon + 1, text.data() + slash, port);
    }
    return port;
}

zelto_test::peers::WebServicePeerOptions web_service_options() {
    zelto_test::peers::WebServicePeerOptions options;
    options.port = warm_up_port();
    return options;
}

std::string media_file(const std::string& path) {
    std::ifstream in(std::string(ZELTO_TEST_MEDIA_DIR) + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Road {
    const char* name;
    StreamPath path;
    std::vector<std::uint16_t> resolutions;
    std::vector<int> events;  // stream_events() of the run
    const char* transport;    // of the played samples
    bool web_player;
};

// Resolutions the media has a clip for are played; others are skipped.
bool has_clip(std::uint16_t lines) {
    return std::ranges::any_of(pages::clips(),
                               [lines](const pages::Clip& clip) { return clip.height == lines; });
}

const Road kRoads[] = {
    {"PageAndManifest",
     StreamPath::page_fetch,
     {240, 360},
     {zelto::ZeltoEventTestStreamGetConfig, zelto::ZeltoEventTestStreamGetConfigReady,
      zelto::ZeltoEventTestStreamFetch, zelto::ZeltoEventTestStreamFetchReady,
      zelto::ZeltoEventTestStreamAnalyze, zelto::ZeltoEventTestStreamAnalyzeReady,
      zelto::ZeltoEventTestStreamFetchMpd, zelto::ZeltoEventTestStreamFetchMpdReady,
      zelto::ZeltoEventTestStreamAnalyzeMpd, zelto::ZeltoEventTestStreamAnalyzeMpdReady,
      zelto::ZeltoEventTestStreamSetConfig, zelto::ZeltoEventTestStreamVideoStart,
      zelto::ZeltoEventTestStreamVideoNewSample, zelto::ZeltoEventTestStreamVideoStart,
      zelto::ZeltoEventTestStreamVideoNewSample, zelto::ZeltoEventTestStreamStats,
      zelto::ZeltoEventTestStreamStatsReady, zelto::ZeltoEventTestStreamPause},
     "dash",
     false},
    {"PageAnalysedInTheBrowser",
     StreamPath::page_injection,
     {144, 240},
     {zelto::ZeltoEventTestStreamGetConfig, zelto::ZeltoEventTestStreamGetConfigReady,
      zelto::ZeltoEventTestStreamFetch, zelto::ZeltoEventTestStreamFetchReady,
      zelto::ZeltoEventTestStreamSetConfig, zelto::ZeltoEventTestStreamVideoStart,
      zelto::ZeltoEventTestStreamVideoNewSample, zelto::ZeltoEventTestStreamVideoStart,
      zelto::ZeltoEventTestStreamVideoNewSample, zelto::ZeltoEventTestStreamStats,
      zelto::ZeltoEventTestStreamStatsReady, zelto::ZeltoEventTestStreamPause},
     "direct",
     false},
    {"WebPlayer",
     StreamPath::web_player,
     {240, 360},
     {zelto::ZeltoEventTestStreamGetConfig, zelto::ZeltoEventTestStreamGetConfigReady,
      zelto::ZeltoEventTestStreamFetch, zelto::ZeltoEventTestStreamSetConfig,
      zelto::ZeltoEventTestStreamVideoStreamInfoUpdate, zelto::ZeltoEventTestStreamVideoNewSample,
      zelto::ZeltoEventTestStreamVideoStreamInfoUpdate, zelto::ZeltoEventTestStreamVideoNewSample,
      zelto::ZeltoEventTestStreamStatsReady, zelto::ZeltoEventTestStreamPause},
     "direct",
     true},
};

class EngineStreamTest : public testing::TestWithParam<Road> {
protected:
    EngineStreamTest() { started = engine_test::start_engine(*engine, host, loop, folder.path()); }

    ~EngineStreamTest() override { engine_test::stop_engine(*engine, loop); }

    std::string events_and_log() const {
        return engine_test::events_and_log(host, {"[step]", "[test_manager.", "[browser"});
    }

    std::vector<std::string> streams_requested() {
        std::vector<std::string> paths;
        for (const auto& request : services.streams().requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::LocalServices services{ZELTO_TEST_MEDIA_DIR, web_service_options()};
    engine_test::ScratchFolder folder;
    // The browsers' TMPDIR (the injection page's and the web player's), empty
    // again once the run is over.
    zelto_test::ScratchFolder browser_tmp;
    zelto_test::ScopedEnv tmpdir{"TMPDIR", browser_tmp.path().string()};
    StreamingHost host;
    std::unique_ptr<zelto::pimpl::Engine> engine = std::make_unique<zelto::pimpl::Engine>();
    bool started = false;
};

TEST_P(EngineStreamTest, PlaysEveryResolutionItHasAStreamForAndUploadsTheSamples) {
    const Road& road = GetParam();
    if (road.web_player) {
        ASSERT_NE(warm_up_port(), 0) << "the web player needs the warm-up page that CTest's "
                                        "ZELTO_WEB_SERVICE_URL names (test_program.cmake)";
    }
    ASSERT_TRUE(started) << events_and_log();
    auto settings = services.web_service().stream_config();
    settings.path = road.path;
    settings.resolutions = road.resolutions;
    settings.max_playing = 1500;
    settings.wait_between = 0;
    services.web_service().set_stream_config(settings);

    zelto::TestConfig config;
    config.setType(zelto::TestType::Streaming);
    config.setRepeat(0);
    engine->start_tests({config}, "", false);
    ASSERT_TRUE(
        loop.run_until([&] { return host.count(zelto::ZeltoEventTestNoMoreTests) > 0; }, 240s))
        << events_and_log();

    EXPECT_EQ(stream_events(host.codes), road.events) << events_and_log();
    EXPECT_GT(host.count(zelto::ZeltoEventTestStreamVideoProgressUpdate), 0);
    EXPECT_EQ(host.count(zelto::ZeltoEventTestResultsReady), 1) << events_and_log();

    // The engine's own record of the run: one sample per resolution, in the
    // configured order.
    ASSERT_TRUE(engine->data().lastResult);
    ASSERT_TRUE(engine->data().lastResult->stream) << events_and_log();
    const auto& stream = *engine->data().lastResult->stream;
    EXPECT_EQ(stream.status, zelto::TestStatusOk);
    EXPECT_EQ(stream.player == "chromium", road.web_player) << stream.player;
    ASSERT_EQ(stream.samples.size(), road.resolutions.size()) << events_and_log();
    for (std::size_t i = 0; i < road.resolutions.size(); ++i) {
        const auto& sample = stream.samples[i];
        SCOPED_TRACE(road.resolutions[i]);
        EXPECT_EQ(sample.resolution, road.resolutions[i]);
        if (!has_clip(road.resolutions[i])) {
            EXPECT_EQ(sample.status, zelto::TestStatusSkip);
            continue;
        }
        EXPECT_EQ(sample.status, zelto::TestStatusOk) << events_and_log();
        EXPECT_EQ(sample.height, road.resolutions[i]);
        EXPECT_EQ(sample.transport, road.transport);
        EXPECT_FALSE(sample.serverHost.empty());
        EXPECT_GT(sample.playingTime, 0U);
        EXPECT_GT(sample.performanceRate, 0.0);
    }
    EXPECT_GT(stream.performanceRateAverage, 0.0);
    EXPECT_GT(stream.bytesTransferred, 0U);

    // What the web service received.
    const auto saved = services.web_service().requests_of("saveResult");
    ASSERT_EQ(saved.size(), 1u) << events_and_log();
    const json part = saved.front().body.value("streamResult", json());
    ASSERT_TRUE(part.is_object()) << saved.front().body.dump();
    EXPECT_EQ(part["status"], "OK") << part.dump();
    EXPECT_EQ(part["watchedVideos"].size(), road.resolutions.size()) << part.dump();

    // Each road's pages and streams, from the peers' side.
    const std::vector<std::string> requested = streams_requested();
    const auto requests_of = [&](std::string_view path) {
        return std::ranges::count(requested, path);
    };
    for (const std::uint16_t lines : road.resolutions) {
        const std::string clip = "/clip_" + std::to_string(lines) + ".webm";
        EXPECT_EQ(requests_of(clip) > 0, has_clip(lines)) << clip;
    }
    if (road.path == StreamPath::page_fetch) {
        const auto listed = services.web_service().requests_of("getStreams");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed.front().body.value("pageBody", ""),
                  utils::base64_encode(pages::video_page()));
        const auto manifests = services.web_service().requests_of("getStreamsMpd");
        ASSERT_EQ(manifests.size(), 1u);
        EXPECT_EQ(manifests.front().body.value("mpd", ""),
                  utils::base64_encode(media_file(std::string(pages::kManifestPath))));
    }
    if (road.path == StreamPath::page_injection) {
        // The page reloaded itself once, and the commands found the streams
        // in the second document.
        EXPECT_EQ(requests_of(pages::kInjectionPath), 2) << events_and_log();
    }
    if (road.web_player) {
        EXPECT_NE(part.value("jsLog", "").find(pages::kPlayerStorageRoundTrip), std::string::npos)
            << part.dump();
    }

    // Every view was given back once and got nothing after; the played ones
    // had frames.
    ASSERT_FALSE(host.views.empty());
    for (const auto& view : host.views) {
        EXPECT_EQ(view->releases, 1);
        EXPECT_EQ(view->frames_after_release, 0);
        EXPECT_FALSE(view->off_loop_thread);
    }
    EXPECT_TRUE(
        std::ranges::any_of(host.views, [](const auto& view) { return view->frames() > 0; }));

    std::vector<std::string> left;
    loop.run_until([&] { return (left = zelto_test::browser_processes_left()).empty(); }, 10s);
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(zelto_test::browser_files_left(browser_tmp.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Roads, EngineStreamTest, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<Road>& info) { return info.param.name; });

}  // namespace
