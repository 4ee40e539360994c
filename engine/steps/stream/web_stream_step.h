// Step 33, the web player: the video plays in a headless browser, in the page
// the web service gave for it, whose script measures and reports through its
// messages (test_manager::web_stream).
//
//   no path for the headless shell           36130, step 36
//   the warm-up did not load its page        36120, step 36 (an interrupt
//                                             during it: no 36120)
//   the player's browser did not start
//   within the start limit                    36120, step 36
//   the player failed (no view, the page
//   failed, a failing page event)             step 31, which skips what was
//                                             not measured
//   the page's statistics arrived, or the
//   step was interrupted (also while the
//   browser was stopping)                     step 35
// After the player, no sample keeps 1000: an interrupted run marks them 1010,
// any other 1003; on the way to 35 the part leaves 1000 as step 34 would
// (1001, or 1010 when interrupted), and a failed player makes it 1003, as a
// failed native resolution does. The page log and the browser console go
// to the run's stream plan and to the result document.
//
// The interrupt marks a last sample still at 1000 aborted (1010), adds a
// skipped sample for every configured resolution that has none, and reports
// the phase the page last switched to (36100 until it switches).
// The step stops its time-out timer at once: it never freezes.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/run_inputs.h"
#include "engine/steps/framework/step.h"
#include "engine/steps/stream/stream_step_infos.h"

namespace test_manager::step {

inline constexpr step_manager::StepInfo kWebStreamInfo{
    step_manager::kWebStreamStep, test::TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamFetch), step_manager::kNoEvent};
// Written into the stream part's player.
inline constexpr const char* kWebPlayerName = "chromium";

class WebStreamStep final : public step_manager::Step<kWebStreamInfo> {
public:
    // Where the headless shell is; browser::findBrowserExecutable in a run.
    using BrowserLocator = std::function<std::expected<std::filesystem::path, std::string>()>;

    WebStreamStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                  core::EngineData* data, test::RunState* run_state, step_manager::StepId successor,
                  test::ViewFactory views, BrowserLocator locate_browser = {});

    // Every run starts in the fetch phase.
    void reset() override { phase_ = event::compact_index(zelto::ZeltoEventTestStreamFetch); }
    utils::async::Task<Result> do_next(zelto::Timer& timer) override;

    void interrupt() override;
    // Once interrupted, every later wait of the step ends at once with 1.
    std::optional<utils::event_loop::ResumeReason> interrupt_reason() const override;

    // The phase the page last switched to (a compact event index).
    event::EventId currentPhase() const { return phase_; }

private:
    void settle_after_player(utils::event_loop::ResumeReason status);

    test::ViewFactory views_;
    BrowserLocator locate_browser_;
    event::EventId phase_ = event::compact_index(zelto::ZeltoEventTestStreamFetch);
    bool interrupted_ = false;
};

}  // namespace test_manager::step
