// The browsing test's loop over its pages.
#include "engine/steps/browse/browse_urls_step.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/pauses/wait_between_items.h"
#include "engine/tests/browse/browse_figures.h"
#include "engine/tests/browse/browse_test_manager.h"
#include "engine/tests/browse/browser/browser_executable.h"
#include "engine/tests/browse/browser/warm_up.h"

namespace test_manager::step {

namespace {

using namespace std::chrono;
using utils::event_loop::ResumeReason;

// The start must not lie in the future, as a negative difference would wrap to a huge unsigned
// value. Fractions are cut: 1999.9 ms gives 1999.
std::uint64_t milliseconds_since(steady_clock::time_point start) {
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

// An empty locate_browser is replaced by the default search, so do_next can call locate_browser_
// without checking it.
BrowseUrlsStep::BrowseUrlsStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                               core::EngineData* data, test::RunState* run_state,
                               step_manager::StepId successor, test::ViewFactory views,
                               BrowserLocator locate_browser)
    : InterruptibleStep(owner, events, data, run_state, successor),
      views_(std::move(views)),
      locate_browser_(locate_browser ? std::move(locate_browser)
                                     : BrowserLocator(&browser::findBrowserExecutable)) {}

// Warms up the browser, then runs the pages in order and leaves one sample per page, tested or
// skipped. The variable last carries the latest resume reason from one wait to the next, and an
// interruption seen there stops further testing and decides the step that follows.
utils::async::Task<BrowseUrlsStep::Result> BrowseUrlsStep::do_next(zelto::Timer& timer) {
    timer.stop();
    auto& log = logging::loggers::step();
    const auto executable = locate_browser_();
    // This exit comes before the browse part is touched, so no samples are added.
    if (!executable) {
        log->error("Failed to find browser executable path: {}", executable.error());
        events().emit(event::compact_index(zelto::ZeltoEventTestBrowseError));
        co_return step_manager::kTestEndStep;
    }
    zelto::pimpl::Test& test = data().test.value();
    if (!test.browse) {
        throw std::logic_error("the live test has no browse part");
    }
    zelto::pimpl::TestBrowse& part = *test.browse;
    const zelto::pimpl::TestConfigBrowse& config = test.config.browse;
    const auto& pages = run_state().browsePages;
    // Counts the samples already present as well, since the loop appends one for each page.
    part.samples.reserve(part.samples.size() + pages.size());

    // An interruption during the warm-up already counts: no page is tested then.
    ResumeReason last = co_await browser::warmUpBrowser(*executable, this);

    // Taken after the warm-up, so that time does not use up the global timeout.
    const auto loop_start = steady_clock::now();
    const milliseconds global_timeout(config.globalTimeout.value);
    double rate_sum = 0.0;
    std::size_t tested = 0;
    const browse::PageRunInputs inputs{this, &events(), &test, &views_};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const web_service::BrowsePage& page = pages[i];
        // The sample is filled in before the skip checks, so a skipped page still records its
        // address, id and progress.
        zelto::pimpl::TestBrowseSample& sample = part.samples.emplace_back();
        sample.progress = browse::pageProgress(i, pages.size());
        sample.url = page.url.text();
        sample.urlId = static_cast<std::uint32_t>(page.id);
        part.globalProgress = sample.progress;

        // Checked between pages only: a page that starts just inside the limit is not cut short
        // here. Once the limit has passed, all remaining pages take this branch.
        if (steady_clock::now() - loop_start > global_timeout) {
            log->info("global timeout, skipping url {}", sample.url);
            sample.status = zelto::TestStatusSkip;
            // After an interruption the part's status is left as it was, even if the time has run
            // out too.
            if (last != ResumeReason::Interrupted) {
                part.status = zelto::TestStatusTimeout;
            }
            continue;
        }
        if (last == ResumeReason::Interrupted) {
            log->info("skipping url {}", sample.url);
            sample.status = zelto::TestStatusSkip;
            continue;
        }
        log->info("testing url {}", sample.url);
        const auto page_start = steady_clock::now();
        last = co_await browse::runUrl(inputs, config, sample, page.url, *executable);
        // Skipped pages add to neither the sum nor the count: with five pages of which two are
        // skipped, tested is 3. A page interrupted while running still counts.
        rate_sum += sample.performanceRate;
        ++tested;
        if (last != ResumeReason::Interrupted) {
            // The time the page itself took is passed in along with the minimum spacing between
            // starts. An interruption during this wait lands in last and makes the following pages
            // skip.
            last = co_await common::wait_between_items(
                milliseconds_since(page_start), config.minTimeBetweenUrlsStarts.value,
                config.idleTimeBeforeNextUrl.value, part.timeBeforeNextUrl,
                event::compact_index(zelto::ZeltoEventTestBrowseTimeBeforeNextUrlUpdate),
                kBrowseCountdownTick, events(), this);
            part.timeBeforeNextUrl = 0;
        }
    }

    // When no page ran, tested is 0 here.
    part.performanceRateAverage = browse::performanceRateAverage(rate_sum, tested);
    part.globalProgress = 100.0;
    // A global timeout alone still leads to the statistics step, where the timeout status
    // survives; an interruption goes straight to the end of the test.
    co_return last == ResumeReason::Interrupted ? step_manager::kTestEndStep
                                                : step_manager::kBrowseStatsStep;
}

}  // namespace test_manager::step
