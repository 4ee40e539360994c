// Steps 2 and 37: the wait for the host's environment text, its size limit,
// and how the wait ends without a text.
#include "engine/steps/preparation/metadata_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/async/resume_reason.h"
#include "step_fixture.h"

namespace preparation_test {
namespace {

using test_manager::step::MetadataEndStep;
using test_manager::step::MetadataStartStep;
using utils::event_loop::ResumeReason;

constexpr StepId kAfterStart = 3;
constexpr StepId kAfterEnd = 39;

class MetadataStepTest : public StepFixture {
protected:
    MetadataStartStep& start_step() {
        start_.emplace(&owner, &events, &data, &run_state, kAfterStart, &slot);
        return *start_;
    }
    MetadataEndStep& end_step() {
        end_.emplace(&owner, &events, &data, &run_state, kAfterEnd, &slot);
        return *end_;
    }

    // Starts the step, lets it reach its wait, hands `text` over as the host
    // does and runs the loop until the step has finished.
    BaseStep::Result hand_over(BaseStep& step, const std::string& text) {
        Execution out;
        start(step, out);
        loop.run_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(out.finished);  // it waits for the host
        EXPECT_TRUE(slot.has_value());
        slot->resume(text);
        EXPECT_TRUE(loop.run_until([&] { return out.finished; }));
        return out.result.value();
    }

    test::MetadataLatchSlot slot;
    std::optional<MetadataStartStep> start_;
    std::optional<MetadataEndStep> end_;
};

TEST_F(MetadataStepTest, ATextUpToTheLimitIsStoredAndALongerOneRefused) {
    struct Case {
        const char* name;
        bool end;
        std::size_t size;
        StepId next;
        std::vector<int> events;
    };
    const std::vector<Case> cases = {
        {"start, 65535 bytes", false, 65535, kAfterStart, {30800, 30810}},
        {"start, 65536 bytes", false, 65536, 36, {30800, 30820}},
        {"end, 65535 bytes", true, 65535, kAfterEnd, {30850, 30860}},
        // Step 37 stands after 36: it goes on to the rest of the closing steps.
        {"end, 65536 bytes", true, 65536, kAfterEnd, {30850, 30870}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.environmentStart.metadata = "before";
        data.environmentEnd.metadata = "before";
        recorder.ids.clear();
        const std::string text(c.size, 'm');

        BaseStep& step = c.end ? static_cast<BaseStep&>(end_step()) : start_step();
        const BaseStep::Result result = hand_over(step, text);

        EXPECT_EQ(result, BaseStep::Result(c.next));
        EXPECT_EQ(recorder.ids, c.events);
        const std::string& stored =
            c.end ? data.environmentEnd.metadata : data.environmentStart.metadata;
        EXPECT_EQ(stored, c.size <= 65535 ? text : std::string("before"));
        EXPECT_FALSE(slot.has_value());  // a later text finds no step waiting
    }
}

TEST_F(MetadataStepTest, TheWaitHasNoTimeLimit) {
    Execution out;
    start(start_step(), out);
    loop.run_for(std::chrono::milliseconds(50));

    EXPECT_FALSE(timer.isRunning());
    EXPECT_FALSE(out.finished);
    start_->interrupt();
    EXPECT_TRUE(loop.run_until([&] { return out.finished; }));
}

TEST_F(MetadataStepTest, ATextHandedOverBeforeTheWaitIsTakenAtOnce) {
    // The start event comes after the step has bound its latch and before it
    // waits: the host answers from inside it.
    class AnswerOnStart final : public event::EventDelegateBase {
    public:
        explicit AnswerOnStart(test::MetadataLatchSlot& slot) : slot_(slot) {}
        void onEvent(const event::Event& event) override {
            if (static_cast<int>(event.properties.definition->id) ==
                static_cast<int>(zelto::ZeltoEventTestMetadataStart)) {
                slot_->resume(std::string("early"));
            }
        }

    private:
        test::MetadataLatchSlot& slot_;
    } answer(slot);
    events.subscribe(&answer);

    Execution out;
    start(start_step(), out);

    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.result, BaseStep::Result(kAfterStart));
    EXPECT_EQ(data.environmentStart.metadata, "early");
}

TEST_F(MetadataStepTest, TheWaitEndsWhenTheStepIsInterruptedOrTheRunStopped) {
    struct Case {
        const char* name;
        bool end;
        bool stop_run;  // else: interrupt the step
        StepId next;
    };
    const std::vector<Case> cases = {
        {"start step interrupted", false, false, 36},
        {"start step, run stopped", false, true, 36},
        {"end step interrupted", true, false, kAfterEnd},
        {"end step, run stopped", true, true, kAfterEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.ids.clear();
        utils::event_loop::AsyncScope run{&root};
        // The run's context is the steps' owner here.
        BaseStep& step = c.end
                             ? static_cast<BaseStep&>(
                                   end_.emplace(&run, &events, &data, &run_state, kAfterEnd, &slot))
                             : start_.emplace(&run, &events, &data, &run_state, kAfterStart, &slot);
        Execution out;
        start(step, out);
        loop.run_for(std::chrono::milliseconds(20));
        ASSERT_FALSE(out.finished);

        if (c.stop_run) {
            run.cancel(ResumeReason::Interrupted);
        } else {
            step.interrupt();
        }
        ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

        EXPECT_EQ(out.result, BaseStep::Result(c.next));
        EXPECT_FALSE(recorder.contains(30820));
        EXPECT_FALSE(recorder.contains(30870));
        EXPECT_FALSE(slot.has_value());
        start_.reset();
        end_.reset();
    }
}

TEST_F(MetadataStepTest, AnInterruptedEndStepReachedAgainLetsTheRunGoOn) {
    MetadataEndStep& step = end_step();
    Execution first;
    start(step, first);
    step.interrupt();
    ASSERT_TRUE(loop.run_until([&] { return first.finished; }));
    ASSERT_EQ(first.result, BaseStep::Result(kAfterEnd));

    // The closing step 36 hands the run back to 37 once more: it must not
    // send it to 36 again.
    Execution again;
    start(step, again);
    ASSERT_TRUE(loop.run_until([&] { return again.finished; }));
    EXPECT_EQ(again.result, BaseStep::Result(kAfterEnd));
}

}  // namespace
}  // namespace preparation_test
