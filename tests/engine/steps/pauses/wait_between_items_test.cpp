// The countdown between two items of a test: the length of the wait, what
// the host sees while it runs, and an interrupt in the middle.
#include "engine/steps/pauses/wait_between_items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/steps/framework/step_fixture.h"
#include "support/test_loop.h"

namespace {

using test_manager::common::wait_before_next_item;
using test_manager::common::wait_between_items;
using utils::event_loop::ResumeReason;

// Checks the pause between two items in two layers: first the plain calculation of its length,
// then the coroutine that counts it down on the test loop. The fixture owns the counter that the
// coroutine writes and a subscriber that copies it at each event, so a test sees what a host would
// read at that moment. A test starts the countdown, runs the loop or cancels the step's context,
// and then compares the copies and the stored resume reason.
constexpr event::EventId kProgress =
    event::compact_index(zelto::ZeltoEventTestBrowseTimeBeforeNextUrlUpdate);

TEST(WaitBeforeNextItem, KeepsBothTheMinimumBetweenStartsAndTheIdleTime) {
    struct Case {
        std::uint64_t elapsed;
        std::uint32_t minimum;
        std::uint32_t idle;
        std::uint32_t wait;
    };
    constexpr auto kMax32 = std::numeric_limits<std::uint32_t>::max();
    // The result is the larger of the idle time and what is left of the minimum: 2000 - 200 = 1800
    // beats 500. The row with the largest 64-bit elapsed time catches a sum of elapsed and idle
    // that wraps, because it would then look smaller than the minimum.
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 0, 500, 500},        // the defaults
        {200, 2000, 500, 1800},  // the minimum decides
        {1900, 2000, 500, 500},  // 1900 + 500 is not below 2000: the idle time decides
        {1500, 2000, 500, 500},  // exactly at the minimum
        {5000, 2000, 500, 500},  // the item took longer than the minimum
        {std::numeric_limits<std::uint64_t>::max(), kMax32, kMax32, kMax32},
        {0, kMax32, kMax32, kMax32},
        {1, kMax32, 0, kMax32 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " " << c.minimum << " " << c.idle);
        EXPECT_EQ(wait_before_next_item(c.elapsed, c.minimum, c.idle), c.wait);
    }
}

// Keeps the remaining time at each progress event.
class Progress final : public event::EventDelegateBase {
public:
    Progress(event::EventManager& events, const std::uint32_t& remaining) : remaining_(remaining) {
        events.subscribe(this);
    }
    void onEvent(const event::Event&) override { seen.push_back(remaining_); }

    std::vector<std::uint32_t> seen;

private:
    // Held by reference, so onEvent reads the counter as it stands when the event arrives; the
    // counter must outlive this object.
    const std::uint32_t& remaining_;
};

class WaitBetweenItemsTest : public testing::Test {
protected:
    utils::async::Task<void> start(std::uint64_t elapsed, std::uint32_t minimum,
                                   std::uint32_t idle) {
        reason.reset();
        auto wait =
            wait_between_items(elapsed, minimum, idle, remaining, kProgress, 500, events, &step);
        return keep(std::move(wait));
    }

    // The task is taken by value, so it lives in this coroutine's frame for as long as the
    // co_await needs it.
    utils::async::Task<void> keep(utils::async::Task<ResumeReason> wait) { reason = co_await wait; }

    zelto_test::TestLoop loop;
    utils::event_loop::AsyncScope root;
    utils::event_loop::AsyncContext step{&root};
    event::EventManager events;
    // No test expects 99, so a first report of 1800 or 0 proves that the counter was written
    // before the event went out.
    std::uint32_t remaining = 99;
    Progress progress{events, remaining};
    std::optional<ResumeReason> reason;
};

TEST_F(WaitBetweenItemsTest, ReportsTheFullWaitAtOnceThenWhatIsLeftEveryPeriod) {
    auto waiter = start(200, 2000, 500);
    // The loop has not run yet: the first report comes from within start() itself.
    ASSERT_EQ(progress.seen, (std::vector<std::uint32_t>{1800}));

    ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); }));
    EXPECT_EQ(*reason, ResumeReason::Ok);
    // 1800 at once, then what is left after each 500 ms tick; the last,
    // shorter wait reports nothing.
    ASSERT_EQ(progress.seen.size(), 4u);
    // A timer may fire late, so each value may lie up to 250 ms below the ideal one but not above
    // it: the second report passes from 1050 to 1300.
    const std::uint32_t near[] = {1800, 1300, 800, 300};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(progress.seen[i], near[i]);
        EXPECT_GE(progress.seen[i] + 250, near[i]);
    }
    // The counter is not set to zero at the end; it keeps the last reported value, about 300.
    EXPECT_EQ(remaining, progress.seen.back());
}

TEST_F(WaitBetweenItemsTest, NoWaitStillReportsOnce) {
    auto waiter = start(0, 0, 0);
    ASSERT_TRUE(loop.run_until([&] { return reason.has_value(); }));
    EXPECT_EQ(*reason, ResumeReason::Ok);
    EXPECT_EQ(progress.seen, (std::vector<std::uint32_t>{0}));
}

TEST_F(WaitBetweenItemsTest, AnInterruptEndsTheCountdownWithTheLastValueLeftInPlace) {
    auto waiter = start(0, 0, 5000);
    ASSERT_TRUE(loop.run_until([&] { return progress.seen.size() == 2; }));
    const std::uint32_t shown = remaining;

    step.cancel(ResumeReason::Interrupted);

    // The loop is not run after the cancel: the waiting coroutine has to be resumed from within
    // cancel().
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, ResumeReason::Interrupted);
    EXPECT_EQ(progress.seen.size(), 2u);
    EXPECT_EQ(remaining, shown);
}

}  // namespace
