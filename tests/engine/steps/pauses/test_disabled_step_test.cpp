// The disabled-test steps: the wait, the part they mark and the way out when
// the wait is cut short.
#include "engine/steps/pauses/test_disabled_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/steps/framework/step_fixture.h"

namespace {

using namespace std::chrono_literals;
using step_manager::BaseStep;
using step_manager::StepId;
using steps_test::Outcome;
namespace step = test_manager::step;

// Executes the browse and stream steps directly, with a short wait that is left to run out or a
// long one that is interrupted. The start event comes before the wait; the status and the closing
// event are set only once the wait has run its full length. Checks made during the wait therefore
// see the part still unmarked.
class TestDisabledStepTest : public steps_test::StepsFixture {
protected:
    TestDisabledStepTest() {
        // The status helpers read through these optionals unchecked, so both parts must exist.
        data.test->browse.emplace();
        data.test->stream.emplace();
    }

    template <typename S>
    S& add_disabled(std::chrono::milliseconds wait) {
        // The registry hands back a BaseStep&. The cast is valid because the object was created as
        // an S in this very call.
        return static_cast<S&>(runner.registry().add(
            std::make_unique<S>(&runner, &events, &data, &run_state, StepId{20}, wait)));
    }

    zelto::TestStatusType browse_status() const { return data.test->browse->status; }
    zelto::TestStatusType stream_status() const { return data.test->stream->status; }

    zelto::Timer timer{10s, true};
    utils::async::Task<void> waiter;
};

TEST_F(TestDisabledStepTest, AfterItsWaitTheStepMarksOnlyItsOwnPartAndGoesOn) {
    struct Case {
        const char* name;
        bool browse;
        zelto::TestStatusType browse_after;
        zelto::TestStatusType stream_after;
    };
    const Case cases[] = {
        {"browse", true, zelto::TestStatusDisabled, zelto::TestStatusNone},
        {"stream", false, zelto::TestStatusNone, zelto::TestStatusDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both passes share the fixture, so the mark left by the browse pass must be removed
        // before the stream pass checks it.
        data.test->browse->status = zelto::TestStatusNone;
        data.test->stream->status = zelto::TestStatusNone;
        recorder.ids.clear();
        // The two branches have different types. Casting one to BaseStep& gives the conditional a
        // common type, to which the other converts.
        BaseStep& step = c.browse
                             ? static_cast<BaseStep&>(add_disabled<step::BrowseDisabledStep>(50ms))
                             : add_disabled<step::StreamDisabledStep>(50ms);
        // Started first, so that finding it stopped below shows the step did it.
        timer.start();

        Outcome<BaseStep::Result> out;
        waiter = steps_test::collect(step.execute(timer), out);
        EXPECT_FALSE(timer.isRunning());  // the wait is its work: no freeze
        ASSERT_FALSE(out.finished);
        EXPECT_EQ(recorder.ids, (std::vector<int>{30600}));
        EXPECT_EQ(browse_status(), zelto::TestStatusNone);

        ASSERT_TRUE(loop.run_until([&] { return out.finished; }));
        EXPECT_EQ(out.value, BaseStep::Result(StepId{20}));
        EXPECT_EQ(recorder.ids, (std::vector<int>{30600, 30610}));
        EXPECT_EQ(browse_status(), c.browse_after);
        EXPECT_EQ(stream_status(), c.stream_after);
    }
}

TEST_F(TestDisabledStepTest, AnInterruptedWaitReportsTheErrorAndLeavesThePartAlone) {
    // With 10s to wait, only the interrupt can end it during the test.
    auto& step = add_disabled<step::BrowseDisabledStep>(10s);

    Outcome<BaseStep::Result> out;
    waiter = steps_test::collect(step.execute(timer), out);
    step.interrupt();

    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.value, BaseStep::Result(StepId{36}));
    // The interrupt is reported first, then the step's own error event. The closing 30610 is
    // absent because the wait did not finish.
    EXPECT_EQ(recorder.ids, (std::vector<int>{30600, 30500, 30630}));
    EXPECT_EQ(browse_status(), zelto::TestStatusNone);
}

}  // namespace
