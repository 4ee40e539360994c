// Step 19, the browsing test's pages: a browser warm-up, then every page of
// the run's list in a fresh browser (test_manager::browse::runUrl), one after
// another, with a countdown between them (35430 every 500 ms).
//
//   no path for the headless shell       35440, step 36, no sample
//   the pages' loop is older than
//   globalTimeout                        the rest of the pages 1008, the
//                                        browse part 1005, step 20
//   the warm-up, a page or a wait was
//   interrupted                          the rest of the pages 1008, step 36
//   otherwise                            step 20
// Every listed page gets a sample; a failed page (a shell missing at the path
// found fails every page: 1003 and 35440) never ends the loop. The
// step stops its time-out timer at once: it never freezes.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/framework/run_inputs.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kBrowseUrlsInfo{
    step_manager::kBrowseUrlsStep, test::TestPart::Browse,
    event::compact_index(zelto::ZeltoEventTestBrowseSetConfig), step_manager::kNoEvent};
// Between two pages, the countdown is published this often.
inline constexpr std::uint64_t kBrowseCountdownTick = 500;

class BrowseUrlsStep final : public step_manager::InterruptibleStep<kBrowseUrlsInfo> {
public:
    // Where the headless shell is; browser::findBrowserExecutable in a run.
    using BrowserLocator = std::function<std::expected<std::filesystem::path, std::string>()>;

    BrowseUrlsStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                   core::EngineData* data, test::RunState* run_state,
                   step_manager::StepId successor, test::ViewFactory views,
                   BrowserLocator locate_browser = {});

    utils::async::Task<Result> do_next(zelto::Timer& timer) override;

private:
    test::ViewFactory views_;
    BrowserLocator locate_browser_;
};

}  // namespace test_manager::step
