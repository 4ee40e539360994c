// The run's test parts and the statuses an interruption gives them.
#include "engine/core/results/test_parts.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/results/live_test.h"

namespace {

namespace pimpl = zelto::pimpl;
using core::results::kStageBrowse;
using core::results::kStageSpeed;
using core::results::kStageStream;

// Checks test_parts, which turns a mask into a set of stage numbers, and set_test_part_statuses,
// which writes an interruption into the live record. Statuses copies the three part statuses out
// of a record, with nullopt for an absent part, so that a whole record compares at once and prints
// readably. The interruption test first brings the record to the state its stage implies, then
// makes the call and compares.
TEST(TestPartsTest, PartsFollowTheMask) {
    // Several bits can stand for one part: 1, 4, 32 and 64 each give the speed stage, while 24 = 8
    // + 16 gives two stages.
    const struct {
        std::uint32_t mask;
        std::set<std::uint32_t> parts;
    } cases[] = {
        {0, {}},
        {1, {kStageSpeed}},
        {4, {kStageSpeed}},
        {32, {kStageSpeed}},
        {64, {kStageSpeed}},
        {8, {kStageBrowse}},
        {16, {kStageStream}},
        {31, {kStageSpeed, kStageBrowse, kStageStream}},
        {24, {kStageBrowse, kStageStream}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(core::results::test_parts(c.mask), c.parts);
    }
}

struct Statuses {
    std::optional<zelto::TestStatusType> speed;
    std::optional<zelto::TestStatusType> browse;
    std::optional<zelto::TestStatusType> stream;
    friend bool operator==(const Statuses&, const Statuses&) = default;
};

Statuses statuses_of(const pimpl::Test& test) {
    const auto status = [](const auto& part) {
        // std::optional(part->status) fixes the return type, and nullopt converts to it.
        return part ? std::optional(part->status) : std::nullopt;
    };
    return {status(test.speed), status(test.browse), status(test.stream)};
}

void PrintTo(const Statuses& s, std::ostream* os) {
    const auto one = [os](const char* name, const auto& status) {
        *os << name << "=" << (status ? std::to_string(*status) : std::string("absent")) << " ";
    };
    one("speed", s.speed);
    one("browse", s.browse);
    one("stream", s.stream);
}

TEST(TestPartsTest, InterruptionMarksTheRunningPartAndSkipsTheRest) {
    constexpr auto kNone = zelto::TestStatusNone;
    constexpr auto kOk = zelto::TestStatusOk;
    constexpr auto kCanceled = zelto::TestStatusCanceled;
    constexpr auto kSkip = zelto::TestStatusSkip;
    // The part at the current stage takes the given status, later parts in the record become Skip,
    // and earlier ones stay as they are. A stage that is not among the mask's parts changes
    // nothing: stage 1 leaves all three at None although they are still to come, and the browse
    // stage with mask 7 leaves speed at Ok.
    const struct {
        const char* label;
        std::uint32_t mask;
        std::uint32_t stage;
        Statuses expected;
    } cases[] = {
        {"full run during browse", 31, kStageBrowse, {kOk, kCanceled, kSkip}},
        {"full run during speed", 31, kStageSpeed, {kCanceled, kSkip, kSkip}},
        {"full run during stream", 31, kStageStream, {kOk, kOk, kCanceled}},
        {"configuration stage is no part", 31, 1, {kNone, kNone, kNone}},
        {"closing stage is no part", 31, 5, {kOk, kOk, kOk}},
        {"browse stage in a speed run", 7, kStageBrowse, {kOk, std::nullopt, std::nullopt}},
        {"stream run skips nothing absent",
         16,
         kStageStream,
         {std::nullopt, std::nullopt, kCanceled}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        core::EngineData data;
        auto& test = core::results::reset_live_test(data, {}, c.mask);
        // The parts before the current one have finished by now; the
        // interruption must leave them as they are.
        if (test.speed && c.stage > kStageSpeed) {
            test.speed->status = kOk;
        }
        // Relies on stage numbers growing in the order of the run: stage 5 lies past all three
        // parts, stage 1 before them.
        if (test.browse && c.stage > kStageBrowse) {
            test.browse->status = kOk;
        }
        if (test.stream && c.stage > kStageStream) {
            test.stream->status = kOk;
        }

        core::results::set_test_part_statuses(test, c.mask, c.stage, kCanceled);
        EXPECT_EQ(statuses_of(test), c.expected);
    }
}

}  // namespace
