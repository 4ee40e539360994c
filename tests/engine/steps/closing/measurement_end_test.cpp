// The steps that close a part or the whole test: statuses, the end network
// and location, and a measurement end that the run reaches again.
#include <gtest/gtest.h>

#include "closing_fixture.h"
#include "engine/steps/closing/measurement_end_step.h"
#include "engine/steps/closing/speed_end_step.h"

namespace closing_test {
namespace {

namespace step = test_manager::step;

TEST_F(ClosingTest, OnlyAStatusStillNoneBecomesOk) {
    struct Case {
        zelto::TestStatusType before;
        zelto::TestStatusType after;
    };
    const Case cases[] = {
        {zelto::TestStatusNone, zelto::TestStatusOk},
        {zelto::TestStatusCanceled, zelto::TestStatusCanceled},
        {zelto::TestStatusNetworkDown, zelto::TestStatusNetworkDown},
    };
    data.test->speed.emplace();
    auto& speed_end = add<step::SpeedEndStep>(StepId{16});
    auto& measurement_end = add<step::MeasurementEndStep>(StepId{39});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        data.test->speed->status = c.before;
        data.test->globalStatus = c.before;

        EXPECT_EQ(execute(speed_end).value, BaseStep::Result(StepId{16}));
        EXPECT_EQ(data.test->speed->status, c.after);
        EXPECT_EQ(data.test->globalStatus, c.before);  // the speed end leaves it

        EXPECT_EQ(execute(measurement_end).value, BaseStep::Result(StepId{39}));
        EXPECT_EQ(data.test->globalStatus, c.after);
    }
    EXPECT_TRUE(recorder.ids.empty());  // both are silent
}

TEST_F(ClosingTest, TheMeasurementEndTakesTheCurrentNetworkAndLocation) {
    auto& measurement_end = add<step::MeasurementEndStep>(StepId{39});
    data.network.name = "wlan0";
    data.location.emplace().latitude = 48.1;
    data.locationEnd.reset();

    execute(measurement_end);
    EXPECT_EQ(data.networkEnd.name, "wlan0");
    ASSERT_TRUE(data.locationEnd.has_value());
    EXPECT_EQ(data.locationEnd->latitude, 48.1);

    data.location.reset();  // a location lost meanwhile is lost at the end too
    execute(measurement_end);
    EXPECT_FALSE(data.locationEnd.has_value());
}

TEST_F(ClosingTest, AMeasurementEndReachedAgainSkipsTheStepAfterIt) {
    struct Case {
        StepId successor;
        std::vector<StepId> nexts;
    };
    const Case cases[] = {
        {37, {37, 39, 39}},  // end metadata: the step that sent the run back is not run again
        {39, {39, 39, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.successor);
        auto& measurement_end = add<step::MeasurementEndStep>(c.successor);
        for (StepId next : c.nexts) {
            EXPECT_EQ(execute(measurement_end).value, BaseStep::Result(next));
        }
    }
}

}  // namespace
}  // namespace closing_test
