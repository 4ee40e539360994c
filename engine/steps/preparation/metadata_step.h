// The metadata steps: step 2 (MetadataStartStep) and step 37
// (MetadataEndStep) wait for the host to hand over a text describing its
// environment (Engine::setEnvironementMetadata) and store it in the running
// test's start or end environment.
//
// The latch slot belongs to the engine process; the host's call completes
// whatever latch the slot holds:
//   empty --reset() of the step--> latch bound to the step (armed)
//   latch --host's text, or the step interrupted or the run stopped--> wait ends
//   latch --the step's logic after its wait--> empty (a later text is ignored)
// All on the loop thread; a text handed over before the wait is kept by the
// latch and taken at once.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/event_loop/timer.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/interruptible_step.h"
#include "engine/steps/framework/run_inputs.h"

namespace test_manager::step {

// The longest text a host may hand over.
inline constexpr std::size_t kMaxMetadataSize = 65535;

inline constexpr step_manager::StepInfo kMetadataStartInfo{
    step_manager::kMetadataStartStep, test::TestPart::Preparation,
    event::compact_index(zelto::ZeltoEventTestMetadataStart)};
inline constexpr step_manager::StepInfo kMetadataEndInfo{
    step_manager::kMetadataEndStep, test::TestPart::Closing,
    event::compact_index(zelto::ZeltoEventTestMetadataEnd)};

template <step_manager::StepInfo Info>
class MetadataStep : public step_manager::InterruptibleStep<Info> {
public:
    using Result = step_manager::BaseStep::Result;

    MetadataStep(utils::event_loop::AsyncContext* owner, event::EventManager* events,
                 core::EngineData* data, test::RunState* run_state, step_manager::StepId successor,
                 test::MetadataLatchSlot* metadata_latch) noexcept
        : step_manager::InterruptibleStep<Info>(owner, events, data, run_state, successor),
          metadata_latch_(metadata_latch) {}

    // Drops a latch left in the slot and binds a new one to this step.
    void reset() override {
        metadata_latch_->reset();
        metadata_latch_->emplace(utils::event_loop::current_event_loop(), this);
    }

    // Waits without a time limit for the text; a text too long is reported
    // and not stored. Without a text (interrupted, or the run stopped) the
    // run goes on to its closing steps.
    utils::async::Task<Result> do_next(zelto::Timer& timer) override {
        timer.stop();
        auto received = co_await metadata_latch_->value();
        metadata_latch_->reset();
        if (!received) {
            co_return no_text_next();
        }
        if (received->size() > kMaxMetadataSize) {
            this->events().emit(too_long_event());
            co_return no_text_next();
        }
        store_metadata(*received);
        this->events().emit(ready_event());
        co_return this->successor();
    }

    // Stores the text in the running test's environment of this step.
    virtual void store_metadata(const std::string& text) = 0;

    test::MetadataLatchSlot* metadata_latch() const { return metadata_latch_; }

protected:
    virtual step_manager::StepId no_text_next() const { return step_manager::kTestEndStep; }
    virtual event::EventId ready_event() const = 0;
    virtual event::EventId too_long_event() const = 0;

private:
    test::MetadataLatchSlot* metadata_latch_;
};

class MetadataStartStep final : public MetadataStep<kMetadataStartInfo> {
public:
    using MetadataStep::MetadataStep;

    void store_metadata(const std::string& text) override {
        data().environmentStart.metadata = text;
    }

private:
    event::EventId ready_event() const override {
        return event::compact_index(zelto::ZeltoEventTestMetadataStartReady);
    }
    event::EventId too_long_event() const override {
        return event::compact_index(zelto::ZeltoEventTestMetadataStartError);
    }
};

// Step 37 runs after the closing step 36. Sending it back to 36 when it is
// interrupted (or reached again once interrupted) would make the two steps
// call each other for good, so it goes on to its own successor instead.
class MetadataEndStep final : public MetadataStep<kMetadataEndInfo> {
public:
    using MetadataStep::MetadataStep;

    utils::async::Task<Result> execute(zelto::Timer& timer) override {
        Result result = co_await Step::execute(timer);
        if (interrupted()) {
            co_return successor();
        }
        co_return result;
    }

    void store_metadata(const std::string& text) override { data().environmentEnd.metadata = text; }

private:
    step_manager::StepId no_text_next() const override { return successor(); }
    event::EventId ready_event() const override {
        return event::compact_index(zelto::ZeltoEventTestMetadataEndReady);
    }
    event::EventId too_long_event() const override {
        return event::compact_index(zelto::ZeltoEventTestMetadataEndError);
    }
};

}  // namespace test_manager::step
