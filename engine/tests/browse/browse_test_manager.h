// test_manager::browse::BrowseTestManager: one page of the browsing test in a
// browser of its own, and runUrl, the page with the events around it.
//
// A page run, on the engine loop thread:
//   view from the host (default size) -> pixel converter -> listener ->
//   browser session on the page -> wait for the browser -> wait for the page
//   (at most the time-out) -> wait for its first frame (at most what is left
//   of the time-out) -> stop -> the sample's figures.
// The manager is a child of the browse step, so interrupting the step ends
// every wait of the page at once with reason 1.
//
//   outcome                       sample  run result
//   page loaded                   1001    0
//   no page result in time        1005    0
//   page load error               1003    0
//   interrupted                   1010    1
//   browser did not start         1003    waitStarted's code (3)
//   interrupted while it starts   1010    1
//   no pixel converter (no view,
//   a pixel format outside 0-5,
//   an empty size)                1003    3
// A page never keeps 1000: a sample at 1000 makes the result unsendable.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/api/test/test_data.h"
#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/async/task.h"
#include "headless/libpage_probe/page_probe.h"

namespace zelto {
class ViewContainer;
}
namespace event {
class EventManager;
}

namespace test_manager::browse {

// The host's views: (width, height), 0 x 0 for the host's default size.
using ViewFactory = std::function<zelto::ViewContainer*(std::uint32_t, std::uint32_t)>;

class BrowseTestManager : public utils::event_loop::AsyncContext {
public:
    // `config` and `test` (with its browse part) outlive the manager.
    BrowseTestManager(utils::event_loop::AsyncContext* parent,
                      const zelto::pimpl::TestConfigBrowse& config, zelto::pimpl::Test& test,
                      std::filesystem::path executable);

    // Loads `url` and fills `sample` (see the table above). The view is given
    // back with release() last, on every path.
    utils::async::Task<utils::event_loop::ResumeReason> run(const network::Url& url,
                                                            zelto::pimpl::TestBrowseSample& sample,
                                                            const ViewFactory& views,
                                                            std::chrono::milliseconds timeout);

private:
    void record_loaded(const network::Url& url, const page_probe::PageResult& result,
                       zelto::pimpl::TestBrowseSample& sample);

    const zelto::pimpl::TestConfigBrowse* config_;
    zelto::pimpl::Test* test_;
    std::filesystem::path executable_;
};

// What a page run takes from the browse step; none is owned.
struct PageRunInputs {
    utils::event_loop::AsyncContext* step;
    event::EventManager* events;
    zelto::pimpl::Test* test;
    const ViewFactory* views;
};

// One page: emits 35400, runs it with the configuration's urlTimeout, emits
// 35440 when it returned 3, then 35420 whatever the outcome; yields the run's
// result. `config`, `sample` and what `inputs` points at outlive the task.
utils::async::Task<utils::event_loop::ResumeReason> runUrl(
    PageRunInputs inputs, const zelto::pimpl::TestConfigBrowse& config,
    zelto::pimpl::TestBrowseSample& sample, network::Url url, std::filesystem::path executable);

}  // namespace test_manager::browse
