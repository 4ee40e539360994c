// Preparing and sending the result: the sequence of events from step 40 to
// the end of the run, against the local web service and the results queue.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "closing_fixture.h"
#include "engine/steps/closing/check_for_next_test.h"
#include "engine/steps/closing/results_prepare_step.h"
#include "engine/steps/closing/results_send_step.h"

namespace closing_test {
namespace {

namespace step = test_manager::step;
using zelto_test::peers::WebServiceReply;

TEST_F(ClosingTest, PreparingBuildsTheLastResultWithTheSeriesRunId) {
    struct Case {
        bool skip_upload;
        StepId next;
        std::vector<int> events;
    };
    const Case cases[] = {
        {false, 41, {37000}},
        {true, 42, {37000, 37210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip_upload);
        recorder.ids.clear();
        data.lastResult.reset();
        auto& prepare = add<step::ResultsPrepareStep>(step_manager::kNoStep, c.skip_upload,
                                                      std::string("run-9"));

        EXPECT_EQ(execute(prepare).value, BaseStep::Result(c.next));
        EXPECT_EQ(recorder.ids, c.events);
        ASSERT_TRUE(data.lastResult.has_value());
        EXPECT_EQ(data.lastResult->scenarioRunId, "run-9");
    }
}

struct SequenceCase {
    const char* name;
    bool skip_upload;
    std::optional<WebServiceReply> reply;
    std::vector<int> events;
    bool sent;  // the result reached the service
    std::int32_t queued_after;

    friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }
};

class ResultsSequenceTest : public ClosingTest, public testing::WithParamInterface<SequenceCase> {
protected:
    // Files 40, 41 (unless the upload is skipped) and 42 of a last run.
    void file_closing_steps(bool skip_upload) {
        add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), zelto::TestType::None);
        if (!skip_upload) {
            add<step::ResultsSendStep>(step_manager::kNoStep, manager.get(), queue.get());
        }
        add<step::ResultsPrepareStep>(step_manager::kNoStep, skip_upload, std::string("run-seq"));
    }
};

TEST_P(ResultsSequenceTest, FromPreparationToTheEndOfTheLastRun) {
    const SequenceCase& c = GetParam();
    if (c.reply) {
        peer.set_default("saveResult", *c.reply);
    }
    file_closing_steps(c.skip_upload);

    const auto out = run_chain(40);
    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(*out.value, step_manager::StepRunner::Status::Done);
    EXPECT_EQ(events_without_flush(), c.events);
    // A refused result waits in the queue; the flush that step 42 starts
    // tries it again and keeps it while the service refuses.
    ASSERT_TRUE(loop.run_until([&] { return !queue->flushing(); }));
    EXPECT_EQ(queued(), c.queued_after);
    const auto uploads = peer.requests_of("saveResult");
    EXPECT_EQ(!uploads.empty(), c.sent);
    if (!uploads.empty()) {
        EXPECT_EQ(uploads.front().body.value("scenarioRunId", ""), "run-seq");
    }
    EXPECT_FALSE(data.test->running);
    EXPECT_FALSE(data.info.testsActive);
}

INSTANTIATE_TEST_SUITE_P(
    Uploads, ResultsSequenceTest,
    testing::Values(
        SequenceCase{"not_sent", true, std::nullopt, {37000, 37210, 30200, 30300}, false, 0},
        SequenceCase{
            "accepted", false, std::nullopt, {37000, 37100, 37200, 37210, 30200, 30300}, true, 0},
        SequenceCase{"refused",
                     false,
                     WebServiceReply{.status = 503},
                     {37000, 37100, 37220, 37210, 30200, 30300},
                     true,
                     1}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// The host's handler of the send step's event, or anything after it, may end
// the process: by then the result must be in the queue, for the next engine
// to send.
TEST_F(ClosingTest, TheResultIsQueuedBeforeTheSendStepIsAnnounced) {
    std::optional<std::vector<std::string>> queued_when_announced;
    steps_test::OnEvent on_send(events, zelto::ZeltoEventTestResultsSend,
                                [&] { queued_when_announced = queued_run_ids(); });
    add<step::CheckForNextTest>(step_manager::kNoStep, queue.get(), zelto::TestType::None);
    add<step::ResultsSendStep>(step_manager::kNoStep, manager.get(), queue.get());
    add<step::ResultsPrepareStep>(step_manager::kNoStep, false, std::string("run-stored"));

    ASSERT_TRUE(run_chain(40).value.has_value());

    EXPECT_EQ(queued_when_announced, std::vector<std::string>{"run-stored"});
    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);
    EXPECT_EQ(queued(), 0);  // accepted, so removed
}

TEST_F(ClosingTest, SendingWithoutAPreparedResultFails) {
    auto& send = add<step::ResultsSendStep>(step_manager::kNoStep, manager.get(), queue.get());
    data.lastResult.reset();

    const auto out = execute(send);
    ASSERT_TRUE(out.finished);
    EXPECT_FALSE(out.value.has_value());
    EXPECT_THROW(std::rethrow_exception(out.error), std::bad_optional_access);
    EXPECT_TRUE(peer.requests_of("saveResult").empty());
}

}  // namespace
}  // namespace closing_test
