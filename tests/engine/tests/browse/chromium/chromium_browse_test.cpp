// The browsing test's road with real browsers: headless_shell (beside this
// program, where the engine looks for it) drives Debian's chromium. A launch
// costs seconds of processor time, so there are only two: one page of the
// pages peer, and the warm-up on the local web service's start page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browse_fixture.h"
#include "engine/tests/browse/browse_test_manager.h"
#include "engine/tests/browse/browser/browser_executable.h"
#include "engine/tests/browse/browser/warm_up.h"
#include "engine/tests/browse/recording_view.h"
#include "support/event_recorder.h"
#include "support/logger_lines.h"
#include "support/peers/pages/pages_peer.h"
#include "support/peers/web_service/web_service_peer.h"

namespace {

using utils::event_loop::ResumeReason;
using zelto_test::peers::PagesPeer;

// Adds the step scope that both runs are given and the lookup of the real browser. value() throws
// when no executable is found, so a missing shell fails the test at once instead of starting a run
// without one.
class ChromiumBrowseTest : public browse_test::BrowseTest {
protected:
    static std::filesystem::path shell() { return browser::findBrowserExecutable().value(); }

    utils::event_loop::AsyncScope step;
};

TEST_F(ChromiumBrowseTest, APageLoadsWithItsFiguresAndEveryFrameReachesTheView) {
    PagesPeer pages;
    // In place before the run starts and until the test ends, so it covers the whole page load.
    zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE", pages.ca_file());
    event::EventManager events;
    zelto_test::EventRecorder recorder(events);
    zelto::pimpl::Test test;
    // The run adds its time and bytes to this record, so it has to exist beforehand.
    test.browse.emplace();
    zelto::pimpl::TestConfigBrowse config;
    config.urlTimeout.value = 30000;
    zelto::pimpl::TestBrowseSample sample;
    std::optional<zelto_test::RecordingView> view;
    // Ignores the size the engine asks for and hands out a view of 1280 by 720. The view lives in
    // the test's own optional, so its record can still be read after the engine has released it.
    const test_manager::browse::ViewFactory views = [&](std::uint32_t, std::uint32_t) {
        view.emplace(zelto::ViewContainer::ImageConfig{0, 1280, 720});
        return &*view;
    };
    const test_manager::browse::PageRunInputs inputs{&step, &events, &test, &views};

    const auto out = finish(test_manager::browse::runUrl(
        inputs, config, sample, *network::Url::parse(pages.url("/page.html", true)), shell()));

    EXPECT_EQ(out.value, ResumeReason::Ok);
    EXPECT_EQ(sample.status, zelto::TestStatusOk);
    EXPECT_GT(sample.loadingTime, 0U);
    EXPECT_GT(sample.firstContentfulPaint, 0U);
    EXPECT_GE(sample.bytesTransferred, PagesPeer::page_body_bytes());
    EXPECT_GT(sample.performanceRate, 0.0);
    EXPECT_EQ(recorder.ids, (std::vector<int>{35400, 35420}));
    ASSERT_TRUE(view);
    // The all_of below also holds for an empty list, so this check is what proves that frames
    // came. A full frame is 1280 * 720 * 3 = 2764800 bytes, three for each pixel.
    EXPECT_GT(view->frames(), 0U);
    EXPECT_TRUE(
        std::ranges::all_of(view->sizes, [](std::size_t size) { return size == 2'764'800; }));
    EXPECT_EQ(view->releases, 1);
    EXPECT_EQ(view->frames_after_release, 0);
    EXPECT_FALSE(view->off_loop_thread);
    EXPECT_TRUE(pages.wait_for_request("/image.bmp"));
}

TEST_F(ChromiumBrowseTest, TheWarmUpLoadsTheWebServicesStartPage) {
    zelto_test::peers::WebServicePeer service;
    zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE", service.ca_pem_path());
    // Attached before the warm-up starts, or its success line could be missed.
    zelto_test::LoggerLines lines(logging::loggers::browser());

    const auto out = finish(browser::warmUpBrowser(
        shell(), &step, browser::warmUpUrlFor("unused.example", service.base_url())));

    EXPECT_EQ(out.value, ResumeReason::Ok);
    EXPECT_EQ(lines.count("[debug] browser warm up succeed"), 1);
    const auto requests = service.requests();
    // A browser may ask for more than the page itself, such as an icon, so one matching request is
    // enough.
    EXPECT_TRUE(std::ranges::any_of(requests, [](const auto& request) {
        return request.method == "GET" && request.target == "/" && request.status == 200;
    }));
}

}  // namespace
