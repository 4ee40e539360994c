// Rebuilding the live test record when a run starts.
#include "engine/core/results/live_test.h"

#include <gtest/gtest.h>

#include "engine/core/engine_data/engine_data.h"
#include "engine/runtime/events/event_rows.h"
#include "support/log_capture.h"

namespace {

namespace pimpl = zelto::pimpl;

// Checks how reset_live_test fills data.test from a part mask, how it discards the record of an
// earlier run, and how switch_step moves the record to another step. Shape reduces a record to
// which of its optional parts exist, so one table of masks can be compared with operator==, and
// PrintTo names the flags when a case fails.
struct Shape {
    bool speed, download, upload, latency, browse, stream;
    friend bool operator==(const Shape&, const Shape&) = default;
};

Shape shape_of(const pimpl::Test& test) {
    const auto& s = test.speed;
    // The && stops at an absent speed part, so the empty optional is not dereferenced and the
    // three inner flags come out false.
    return {s.has_value(),
            s && s->download.has_value(),
            s && s->upload.has_value(),
            s && s->latency.has_value(),
            test.browse.has_value(),
            test.stream.has_value()};
}

void PrintTo(const Shape& s, std::ostream* os) {
    *os << "speed=" << s.speed << " download=" << s.download << " upload=" << s.upload
        << " latency=" << s.latency << " browse=" << s.browse << " stream=" << s.stream;
}

TEST(LiveTestTest, PartsFollowTheMask) {
    // Bits 1, 2 and 4 each bring in the speed part together with their own phase, so 7 gives all
    // three phases; adding 8 and 16 gives 31. Bits 32 and 64 create the same parts as 1 and 2.
    const struct {
        const char* label;
        std::uint32_t mask;
        Shape shape;
    } cases[] = {
        {"none", 0, {false, false, false, false, false, false}},
        {"download", 1, {true, true, false, false, false, false}},
        {"upload", 2, {true, false, true, false, false, false}},
        {"latency", 4, {true, false, false, true, false, false}},
        {"speed", 7, {true, true, true, true, false, false}},
        {"browse", 8, {false, false, false, false, true, false}},
        {"stream", 16, {false, false, false, false, false, true}},
        {"full", 31, {true, true, true, true, true, true}},
        {"download with a file", 32, {true, true, false, false, false, false}},
        {"upload with a file", 64, {true, false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        core::EngineData data;
        core::results::reset_live_test(data, {}, c.mask);
        ASSERT_TRUE(data.test);
        EXPECT_EQ(shape_of(*data.test), c.shape);
    }
}

TEST(LiveTestTest, ReplacesThePreviousRunWithAFreshRunningRecord) {
    core::EngineData data;
    auto& previous = core::results::reset_live_test(data, {}, 31);
    // These are leftovers of a finished run; one that survived the second reset would break the
    // comparison with expected.
    previous.running = false;
    previous.interrupted = true;
    previous.interruptEvent = static_cast<zelto::EventType>(34300);
    previous.globalStatus = zelto::TestStatusCanceled;
    previous.globalBytesTransferred = 4096;
    previous.timeBeforeNextTest = 5000;
    previous.ispApi.emplace();
    previous.browse->status = zelto::TestStatusCanceled;

    pimpl::TestConfig config;
    config.type.fix(zelto::TestType::Browse);
    config.repeat.fix(3);
    const auto& test = core::results::reset_live_test(data, config, 8);

    // The returned reference is the stored record itself, so writes through it reach data.test.
    EXPECT_EQ(&test, &*data.test);
    // A default record plus what mask 8 and the reset have to set, and nothing else.
    pimpl::Test expected;
    expected.running = true;
    expected.browse.emplace();
    expected.config = config;
    EXPECT_EQ(test, expected);
    EXPECT_EQ(test.step, zelto::ZeltoEventNone);
    EXPECT_EQ(test.browse->status, zelto::TestStatusNone);
    EXPECT_EQ(test.config.repeat.value, 3);
}

TEST(LiveTestTest, WebPlayerStageBecomesTheStep) {
    zelto_test::LogCapture log;
    core::EngineData data;
    auto& test = core::results::reset_live_test(data, {}, 16);
    test.step = zelto::ZeltoEventTestStreamFetch;

    // switch_step takes the compact index of an event, while test.step holds the event id, hence
    // the conversion here and the plain constant below.
    core::results::switch_step(test, event::compact_index(zelto::ZeltoEventTestStreamAnalyze));

    EXPECT_EQ(test.step, zelto::ZeltoEventTestStreamAnalyze);
    EXPECT_TRUE(log.contains("[step] [info] js switching to step ZeltoEventTestStreamAnalyze"));
}

}  // namespace
