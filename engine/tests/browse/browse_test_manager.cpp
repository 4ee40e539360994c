// One page of the browsing test.
#include "engine/tests/browse/browse_test_manager.h"

#include <algorithm>
#include <optional>

#include "engine/api/engine/view_container.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/timed_wait.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/tests/browse/browse_figures.h"
#include "engine/tests/browse/browse_listener.h"
#include "engine/tests/browse/browser/browser_session.h"
#include "engine/tests/browse/browser/frame_scaler.h"
#include "engine/tests/common/view_release.h"
#include "engine/tests/stream/native_player_library.h"

namespace test_manager::browse {

namespace {

using namespace std::chrono;
using utils::event_loop::ResumeReason;

// A page that ended without its figures. None stays 1000: a sample still at
// 1000 makes the whole result unsendable.
zelto::TestStatusType status_without_result(ResumeReason reason) {
    switch (reason) {
        case ResumeReason::Interrupted:
            return zelto::TestStatusAborted;
        case ResumeReason::Timeout:
            return zelto::TestStatusTimeout;
        // Takes the Error that a page load error puts into the page latch, and also any reason not
        // named above, so an unexpected one still gives the sample a final status.
        default:
            return zelto::TestStatusError;
    }
}

}  // namespace

BrowseTestManager::BrowseTestManager(utils::event_loop::AsyncContext* parent,
                                     const zelto::pimpl::TestConfigBrowse& config,
                                     zelto::pimpl::Test& test, std::filesystem::path executable)
    : AsyncContext(parent), config_(&config), test_(&test), executable_(std::move(executable)) {}

// The coroutine keeps references to url, sample and views across its waits, so the caller must
// hold them until the task is done. Its locals are destroyed in reverse order: session, listener,
// scaler and last the view's release, so nothing that draws into the view outlives it.
utils::async::Task<ResumeReason> BrowseTestManager::run(const network::Url& url,
                                                        zelto::pimpl::TestBrowseSample& sample,
                                                        const ViewFactory& views,
                                                        milliseconds timeout) {
    zelto::EventLoopDelegate& loop = utils::event_loop::current_event_loop();
    // The frame converter's library, if not yet open, without holding up the
    // loop.
    co_await stream::openNativePlayerLibraryOffLoop(loop, this);
    // An empty factory counts as a host without a view.
    zelto::ViewContainer* view = views ? views(0, 0) : nullptr;
    const ViewRelease release(view);
    // Without a view a default config stands in, so the scaler can still be built and one check
    // below covers both the missing view and the unusable image.
    const zelto::ViewContainer::ImageConfig image =
        view != nullptr ? view->imageConfig() : zelto::ViewContainer::ImageConfig{};
    const browser::FrameScaler scaler(image);
    if (view == nullptr || !scaler.valid()) {
        logging::loggers::test_manager_browse()->critical("Failed to allocate sws context");
        sample.status = zelto::TestStatusError;
        co_return ResumeReason::Error;
    }

    BrowseListener listener(loop, *view, scaler, this);
    // The constructor starts the browser thread, which calls into the listener, so the listener
    // has to be complete before this line.
    browser::BrowserSession session(url.text(), image, executable_, listener, loop, this);

    // Passes only when the browser's task loop has started and the browser has also reported
    // ready.
    if (const ResumeReason started = co_await session.waitStarted(); started != ResumeReason::Ok) {
        // An interrupt is no failure of the browser.
        sample.status = started == ResumeReason::Interrupted ? zelto::TestStatusAborted
                                                             : zelto::TestStatusError;
        // Joins the browser thread before the listener goes out of scope; the session's destructor
        // then finds no worker left.
        co_await session.stop();
        co_return started;
    }

    // Taken once the browser is ready, so its start-up does not use up the page's time-out.
    const auto page_wait_start = steady_clock::now();
    BrowseListener::PageLatch& page_latch = listener.page_latch();
    // Yields the page's figures or the reason there are none. The listener delivers the figures
    // 1000 ms after the load, and that delay counts here: with a time-out of 10000 ms, a page
    // loaded after 9500 ms would deliver at 10500 and so ends as a time-out.
    auto page = co_await utils::event_loop::wait_with_timeout(timeout, page_latch, &page_latch,
                                                              ResumeReason::Timeout);
    if (page) {
        // The page's result stands whether or not a frame follows in time.
        const auto left =
            timeout - duration_cast<milliseconds>(steady_clock::now() - page_wait_start);
        BrowseListener::FrameLatch& frame_latch = listener.first_frame_latch();
        // A page delivered after 4000 of 10000 ms leaves 6000 ms for the frame. One delivered
        // right at the limit leaves nothing, and the frame wait is skipped. What the wait returns
        // is dropped.
        if (left > milliseconds::zero()) {
            co_await utils::event_loop::wait_with_timeout(left, frame_latch, &frame_latch,
                                                          ResumeReason::Timeout);
        }
    }

    // Pages with and without a result both pass here, so the browser thread has ended before the
    // sample is filled in.
    co_await session.stop();

    if (page) {
        record_loaded(url, *page, sample);
        co_return ResumeReason::Ok;
    }
    sample.status = status_without_result(page.error());
    // A time-out or a load error is an outcome of the page, told by sample.status alone, so the
    // run itself returns Ok. Only an interruption is passed on to the caller.
    co_return page.error() == ResumeReason::Interrupted ? ResumeReason::Interrupted
                                                        : ResumeReason::Ok;
}

// Writes the page's own figures, then adds them to the totals of the browse part and of the whole
// test. The totals are sums, so a second call for the same page would count it twice.
void BrowseTestManager::record_loaded(const network::Url& url, const page_probe::PageResult& result,
                                      zelto::pimpl::TestBrowseSample& sample) {
    logging::loggers::test_manager_browse()->info(
        "loaded url {} in {}ms, first contentful paint at {}ms, loaded {} bytes", url.text(),
        result.loading_time, result.first_contentful_paint, result.bytes_transferred);
    sample.status = zelto::TestStatusOk;
    sample.firstContentfulPaint = static_cast<std::uint32_t>(result.first_contentful_paint);
    sample.loadingTime = static_cast<std::uint32_t>(result.loading_time);
    sample.bytesTransferred = static_cast<std::uint64_t>(result.bytes_transferred);
    // Needs loadingTime, set above. 2500 ms of a 10000 ms time-out gives 100 - 25 = 75; a page
    // slower than the time-out gives 0.
    sample.performanceRate = performanceRate(sample.loadingTime, config_->urlTimeout.value);

    zelto::pimpl::TestBrowse& part = test_->browse.value();
    part.timeElapsed += sample.loadingTime;
    part.bytesTransferred += sample.bytesTransferred;
    test_->globalBytesTransferred += sample.bytesTransferred;
}

// The url and the inputs are taken by value, so they live in this coroutine's frame while run()
// holds a reference to the url.
utils::async::Task<ResumeReason> runUrl(PageRunInputs inputs,
                                        const zelto::pimpl::TestConfigBrowse& config,
                                        zelto::pimpl::TestBrowseSample& sample, network::Url url,
                                        std::filesystem::path executable) {
    BrowseTestManager manager(inputs.step, config, *inputs.test, executable);
    inputs.events->emit(event::compact_index(zelto::ZeltoEventTestBrowseUrlStart));
    const ResumeReason result =
        co_await manager.run(url, sample, *inputs.views, milliseconds(config.urlTimeout.value));
    // Error means that the page could not be tried, for want of a usable view or a started
    // browser. A page that timed out or failed to load came back as Ok and raises no error event.
    if (result == ResumeReason::Error) {
        inputs.events->emit(event::compact_index(zelto::ZeltoEventTestBrowseError));
    }
    // Comes after run() because each of its return paths has set the sample's status by then.
    inputs.events->emit(event::compact_index(zelto::ZeltoEventTestBrowseUrlNewSample));
    co_return result;
}

}  // namespace test_manager::browse
