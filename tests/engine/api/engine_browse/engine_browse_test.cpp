// A browsing test through the engine, end to end on loopback: the web service
// hands out pages of the local pages peer, the engine warms a headless
// browser up, loads each page in a browser of its own with its frames going
// to the host's view, and uploads a result that carries every page's timings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/engine/delegate.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/api/engine/view_container.h"
#include "engine/api/engine_run.h"
#include "engine/core/engine_process/engine_fixture.h"
#include "engine/tests/browse/recording_view.h"
#include "support/browser_processes.h"
#include "support/local_services.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Hands out views as a host does: packed RGB24 of the size asked for, or
// 1280x720 when the engine leaves the size to the host. The engine asks on
// its loop thread, which the views then hold every later call to.
class BrowsingHost final : public zelto::Delegate {
public:
    explicit BrowsingHost(pid_t loop_thread) : loop_thread_(loop_thread) {}

    zelto::ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) override {
        views_asked_off_loop += ::gettid() != loop_thread_ ? 1 : 0;
        const bool host_size = width == 0 || height == 0;
        views.push_back(
            std::make_unique<zelto_test::RecordingView>(zelto::ViewContainer::ImageConfig{
                0, host_size ? 1280 : width, host_size ? 720 : height}));
        return views.back().get();
    }
    zelto::ViewContainer* createStreamViewContainer(unsigned, unsigned) override {
        ++stream_views;
        return nullptr;
    }
    void onEvent(zelto::EventType code) override { codes.push_back(static_cast<int>(code)); }

    long count(zelto::EventType code) const {
        return std::ranges::count(codes, static_cast<int>(code));
    }

    std::vector<int> codes;
    std::vector<std::unique_ptr<zelto_test::RecordingView>> views;
    int views_asked_off_loop = 0;
    int stream_views = 0;

private:
    pid_t loop_thread_;
};

// The browse events (35xxx) in order, each run of wait ticks (35430) folded
// into one: how many ticks a wait gives depends on the clock.
std::vector<int> folded_browse_events(const std::vector<int>& codes) {
    std::vector<int> folded;
    for (const int code : codes) {
        if (code < 35000 || code >= 36000) {
            continue;
        }
        if (code == zelto::ZeltoEventTestBrowseTimeBeforeNextUrlUpdate && !folded.empty() &&
            folded.back() == code) {
            continue;
        }
        folded.push_back(code);
    }
    return folded;
}

zelto::TestConfig browse_config() {
    zelto::TestConfig config;
    config.setType(zelto::TestType::Browse);
    config.setRepeat(0);
    return config;
}

class EngineBrowseTest : public testing::Test {
protected:
    EngineBrowseTest() { started = engine_test::start_engine(*engine, host, loop, folder.path()); }

    ~EngineBrowseTest() override { engine_test::stop_engine(*engine, loop); }

    std::string events_and_log() const {
        return engine_test::events_and_log(host, {"[step]", "[test_manager.browse]", "[browser]"});
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::LocalServices services;
    engine_test::ScratchFolder folder;
    // The browsers' TMPDIR, empty again once the run is over: every launch's
    // profile and chromium's own folders (kept when chromium is killed, as
    // each page's browser is) go with its browser.
    zelto_test::ScratchFolder browser_tmp;
    zelto_test::ScopedEnv tmpdir{"TMPDIR", browser_tmp.path().string()};
    BrowsingHost host{loop.owner_thread()};
    std::unique_ptr<zelto::pimpl::Engine> engine = std::make_unique<zelto::pimpl::Engine>();
    bool started = false;
};

// Two pages that load and, between them, one whose port refuses: the failed
// page is recorded and the loop goes on.
TEST_F(EngineBrowseTest, ABrowseRunLoadsEachPageInItsOwnBrowserAndUploadsTheirTimings) {
    ASSERT_TRUE(started) << events_and_log();
    zelto_test::peers::PagesPeer& pages = services.pages();
    auto settings = services.web_service().browse_config();
    settings.page_timeout = 20000;
    settings.wait_between = 1000;
    settings.global_timeout = 120000;
    settings.pages = std::vector<zelto_test::peers::web_service::BrowsePage>{
        {11, pages.url("/page.html", true)},
        {12, pages.closed_port_url()},
        {13, pages.url("/page.html")},
    };
    services.web_service().set_browse_config(settings);

    engine->start_tests({browse_config()}, "", false);
    ASSERT_TRUE(
        loop.run_until([&] { return host.count(zelto::ZeltoEventTestNoMoreTests) > 0; }, 240s))
        << events_and_log();

    using E = zelto::EventType;
    std::vector<int> expected = {zelto::ZeltoEventTestBrowseGetConfig,
                                 zelto::ZeltoEventTestBrowseGetConfigReady,
                                 zelto::ZeltoEventTestBrowseSetConfig};
    for (int page = 0; page < 3; ++page) {
        for (const E code :
             {zelto::ZeltoEventTestBrowseUrlStart, zelto::ZeltoEventTestBrowseUrlNewSample,
              zelto::ZeltoEventTestBrowseTimeBeforeNextUrlUpdate}) {
            expected.push_back(code);
        }
    }
    for (const E code : {zelto::ZeltoEventTestBrowseStats, zelto::ZeltoEventTestBrowseStatsReady,
                         zelto::ZeltoEventTestBrowsePause}) {
        expected.push_back(code);
    }
    EXPECT_EQ(folded_browse_events(host.codes), expected) << events_and_log();
    EXPECT_EQ(host.count(zelto::ZeltoEventTestResultsReady), 1) << events_and_log();

    // The engine's own record of the run.
    ASSERT_TRUE(engine->data().lastResult);
    ASSERT_TRUE(engine->data().lastResult->browse) << events_and_log();
    const auto& samples = engine->data().lastResult->browse->samples;
    ASSERT_EQ(samples.size(), 3u) << events_and_log();
    const zelto::TestStatusType statuses[] = {zelto::TestStatusOk, zelto::TestStatusError,
                                              zelto::TestStatusOk};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].url);
        EXPECT_EQ(samples[i].urlId, settings.pages->at(i).id);
        EXPECT_EQ(samples[i].url, settings.pages->at(i).url);
        EXPECT_EQ(samples[i].status, statuses[i]) << events_and_log();
    }

    // What the web service received.
    const auto saved = services.web_service().requests_of("saveResult");
    ASSERT_EQ(saved.size(), 1u) << events_and_log();
    const json browse = saved.front().body.value("browseResult", json());
    ASSERT_TRUE(browse.is_object()) << saved.front().body.dump();
    const json& urls = browse["browsedURLs"];
    ASSERT_EQ(urls.size(), 3u) << browse.dump();
    for (const std::size_t loaded : {0u, 2u}) {
        SCOPED_TRACE(loaded);
        const json& page = urls[loaded];
        EXPECT_EQ(page["status"], "OK") << page.dump();
        for (const char* figure : {"timeElapsed", "firstContentfulPaint", "bytesTransferred"}) {
            EXPECT_GT(page[figure].get<double>(), 0.0) << figure << ' ' << page.dump();
        }
        // The page and its three parts went over the wire.
        EXPECT_GE(page["bytesTransferred"].get<std::uint64_t>(),
                  zelto_test::peers::PagesPeer::page_body_bytes())
            << page.dump();
    }
    EXPECT_EQ(urls[1]["status"], "Error") << urls[1].dump();
    EXPECT_EQ(browse["bytesTransferred"].get<std::uint64_t>(),
              urls[0]["bytesTransferred"].get<std::uint64_t>() +
                  urls[2]["bytesTransferred"].get<std::uint64_t>());

    // One view per page, each given back once, its frames of its size, on
    // the loop thread and before the release; the loaded pages had frames.
    ASSERT_EQ(host.views.size(), 3u);
    EXPECT_EQ(host.views_asked_off_loop, 0);
    for (std::size_t i = 0; i < host.views.size(); ++i) {
        SCOPED_TRACE(i);
        const zelto_test::RecordingView& view = *host.views[i];
        EXPECT_EQ(view.releases, 1);
        EXPECT_EQ(view.sizes, std::vector<std::size_t>(view.frames(), 2'764'800));
        EXPECT_FALSE(view.off_loop_thread);
        EXPECT_EQ(view.frames_after_release, 0);
        if (i != 1) {
            EXPECT_GT(view.frames(), 0U);
        }
    }
    EXPECT_EQ(host.stream_views, 0);

    // Every browser was stopped and waited for before the run went on; a
    // moment is left for the last one's teardown to be seen as over.
    std::vector<std::string> left;
    loop.run_until([&] { return (left = zelto_test::browser_processes_left()).empty(); }, 10s);
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(zelto_test::browser_files_left(browser_tmp.path()), std::vector<std::string>{});
}

}  // namespace
