// test_manager::step::PauseStep: the short hold after each measured phase
// (download 7, upload 11, latency 14, browse 21, stream 35), and the five
// concrete pause steps.
//
// The hold is a 500 ms timer under the step, so an interrupt ends it at once;
// the interruptible layer then sends the run to step 36.
#pragma once

#include <chrono>

#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/async/resume_reason.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"

namespace event {
class EventManager;
}

namespace test_manager::step {

// Fixed by the pause logic; no setting changes it.
inline constexpr std::chrono::milliseconds kPauseLength{500};

// The id a pause yields after its hold ended with `reason`: the successor when
// the time ran out; 0 (no step, the chain ends) when a cancel from above ended
// it; otherwise the error event is emitted and the run goes on to its closing
// steps (36), never back to the start of the chain.
step_manager::StepId pause_outcome(utils::event_loop::ResumeReason reason,
                                   step_manager::StepId successor, event::EventManager& events,
                                   event::EventId error_event);

template <step_manager::StepInfo Info, event::EventId ErrorEvent>
class PauseStep : public step_manager::InterruptibleStep<Info> {
public:
    using Result = step_manager::BaseStep::Result;
    using step_manager::InterruptibleStep<Info>::InterruptibleStep;

    // Leaves the runner's time-out timer running: it is far longer than the hold.
    utils::async::Task<Result> run() override {
        utils::event_loop::AsyncTimer hold(kPauseLength, this);
        const utils::event_loop::ResumeReason reason = co_await hold;
        co_return pause_outcome(reason, this->successor(), this->events(), ErrorEvent);
    }
};

using step_manager::StepInfo;
using test::TestPart;

inline constexpr StepInfo kSpeedDownloadPause{
    step_manager::kSpeedDownloadPauseStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadPause),
    event::compact_index(zelto::ZeltoEventTestSpeedDownloadPauseFreeze)};
inline constexpr StepInfo kSpeedUploadPause{
    step_manager::kSpeedUploadPauseStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedUploadPause),
    event::compact_index(zelto::ZeltoEventTestSpeedUploadPauseFreeze)};
inline constexpr StepInfo kSpeedLatencyPause{
    step_manager::kSpeedLatencyPauseStep, TestPart::Speed,
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyPause),
    event::compact_index(zelto::ZeltoEventTestSpeedLatencyPauseFreeze)};
inline constexpr StepInfo kBrowsePause{
    step_manager::kBrowsePauseStep, TestPart::Browse,
    event::compact_index(zelto::ZeltoEventTestBrowsePause),
    event::compact_index(zelto::ZeltoEventTestBrowsePauseFreeze)};
inline constexpr StepInfo kStreamPause{
    step_manager::kStreamPauseStep, TestPart::Stream,
    event::compact_index(zelto::ZeltoEventTestStreamPause),
    event::compact_index(zelto::ZeltoEventTestStreamPauseFreeze)};

class SpeedDownloadPauseStep final
    : public PauseStep<kSpeedDownloadPause,
                       event::compact_index(zelto::ZeltoEventTestSpeedDownloadPauseError)> {
public:
    using PauseStep::PauseStep;
};

class SpeedUploadPauseStep final
    : public PauseStep<kSpeedUploadPause,
                       event::compact_index(zelto::ZeltoEventTestSpeedUploadPauseError)> {
public:
    using PauseStep::PauseStep;
};

class SpeedLatencyPauseStep final
    : public PauseStep<kSpeedLatencyPause,
                       event::compact_index(zelto::ZeltoEventTestSpeedLatencyPauseError)> {
public:
    using PauseStep::PauseStep;
};

class BrowsePauseStep final
    : public PauseStep<kBrowsePause, event::compact_index(zelto::ZeltoEventTestBrowsePauseError)> {
public:
    using PauseStep::PauseStep;
};

class StreamPauseStep final
    : public PauseStep<kStreamPause, event::compact_index(zelto::ZeltoEventTestStreamPauseError)> {
public:
    using PauseStep::PauseStep;
};

}  // namespace test_manager::step
