// Step 30 with the page scripts' run replaced by a scripted answer: what the
// scripts are given, how each answer or failure of the run is reported, and
// where the page's logs are kept.
#include "engine/steps/stream/stream_analyze_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/steps/preparation/step_fixture.h"

namespace {

using browser::injection::Error;
using preparation_test::BaseStep;
using preparation_test::StepId;
namespace step = test_manager::step;

utils::async::Task<browser::injection::Result> answer_with(browser::injection::Result result) {
    co_return result;
}

constexpr const char* kAnswer =
    R"({"getStreamsResponse":{"AStream480p":{"CodecId":"avc1","CodecName":"h264","Fps":30,)"
    R"("Width":854,"Height":480,"URL":"http://m.example/480"}},"jsLog":"found 1"})";

class StreamAnalyzeStepTest : public preparation_test::StepFixture {
protected:
    StreamAnalyzeStepTest() {
        data.test->stream.emplace();
        data.test->config.stream.fetchingTimeout.value = 45000;
        data.device.os = "Linux";
        data.device.osVersion = "12";
        test::StreamPlan& plan = run_state.streamPlan.emplace();
        plan.video.url = *network::Url::parse("https://video.example/watch?v=1");
        web_service::Injection& injection = plan.video.injections.emplace_back();
        injection.scriptLoad = "load()";
        injection.scriptWait = "wait()";
        injection.waitLoopMs = 250;
        injection.maxWaitMs = 4000;
    }

    BaseStep::Result run_with(std::expected<std::string, Error> value, std::string log = "") {
        step::StreamAnalyzeStep analyze(
            &owner, &events, &data, &run_state, StepId{0},
            [] { return std::expected<std::filesystem::path, std::string>("/opt/shell"); },
            [this, value, log](utils::event_loop::AsyncContext*,
                               test_manager::stream::InjectionInputs inputs) {
                given = std::move(inputs);
                return answer_with({.value = value, .log = log});
            });
        EXPECT_EQ(analyze.timeout(), std::chrono::milliseconds(45000));
        return execute(analyze);
    }

    test::StreamPlan& plan() { return *run_state.streamPlan; }

    test_manager::stream::InjectionInputs given;
};

TEST_F(StreamAnalyzeStepTest, TheScriptsAnswerGivesTheStreamsAndTheLogs) {
    EXPECT_EQ(run_with(kAnswer, "console line"), BaseStep::Result(StepId{32}));

    EXPECT_EQ(recorder.ids, (std::vector<int>{36100, 36110}));
    EXPECT_EQ(given.executable, "/opt/shell");
    EXPECT_EQ(given.url, "https://video.example/watch?v=1");
    ASSERT_EQ(given.commands.size(), 1U);
    EXPECT_EQ(given.commands[0].waitScript, "wait()");
    EXPECT_EQ(given.commands[0].timeLimit, std::chrono::milliseconds(4000));
    EXPECT_EQ(given.os, "Linux");
    EXPECT_EQ(given.osVersion, "12");
    ASSERT_EQ(plan().streams.size(), 1U);
    EXPECT_EQ(plan().streams.at(480).url->text(), "http://m.example/480");
    EXPECT_FALSE(plan().hasManifest);
    EXPECT_EQ(plan().jsLog, "found 1");
    EXPECT_EQ(plan().browserLog, "console line");
    EXPECT_EQ(data.streamDocument.jsLog, "found 1");
    EXPECT_EQ(data.streamDocument.browserConsole, "console line");
}

TEST_F(StreamAnalyzeStepTest, AnAnswerWithoutStreamsEndsTheTest) {
    struct Case {
        const char* answer;
        const char* log;
        const char* js_log;
    };
    const std::vector<Case> cases{
        {R"({"jsLog":"x"})", "no get stream config", "x"},
        {"not json", "failed parse injection result: ", ""},
        {R"({"getStreamsResponse":{"AStream480p":"http://m.example/480"}})",
         "failed parsing streams", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        recorder.ids.clear();
        logs.clear();
        plan().jsLog = "before";
        EXPECT_EQ(run_with(c.answer), BaseStep::Result(StepId{36}));
        EXPECT_EQ(recorder.ids, (std::vector<int>{36100, 36230}));
        EXPECT_TRUE(logs.contains(c.log));
        if (std::string(c.answer) != "not json") {
            EXPECT_EQ(plan().jsLog, c.js_log);
        }
        EXPECT_TRUE(plan().streams.empty());
    }
}

TEST_F(StreamAnalyzeStepTest, EachFailureOfThePageRunHasItsEventAndNextStep) {
    struct Case {
        Error error;
        std::vector<int> events;
        StepId next;
    };
    const std::vector<Case> cases{
        {Error::PageLoadFailed, {36100, 36140}, 31},
        {Error::HttpError, {36100, 36130}, 31},
        {Error::BrowserNotStarted, {36100, 36230}, 36},
        {Error::PlaceholderFailed, {36100, 36230}, 36},
        {Error::ScriptFailed, {36100, 36230}, 36},
        {Error::WaitTimeout, {36100, 36230}, 36},
        {Error::NoResult, {36100, 36230}, 36},
        {Error::Interrupted, {36100}, 36},
        {Error::PageReloaded, {36100}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error));
        recorder.ids.clear();
        EXPECT_EQ(run_with(std::unexpected(c.error), "page said no"), BaseStep::Result(c.next));
        EXPECT_EQ(recorder.ids, c.events);
        EXPECT_EQ(plan().browserLog, "page said no");
    }
}

TEST_F(StreamAnalyzeStepTest, WithoutAHeadlessShellNothingRuns) {
    bool ran = false;
    step::StreamAnalyzeStep analyze(
        &owner, &events, &data, &run_state, StepId{0},
        [] { return std::expected<std::filesystem::path, std::string>(std::unexpected("gone")); },
        [&ran](utils::event_loop::AsyncContext*, test_manager::stream::InjectionInputs) {
            ran = true;
            return answer_with({.value = std::unexpected(Error::NoResult), .log = ""});
        });

    EXPECT_EQ(execute(analyze), BaseStep::Result(StepId{36}));

    EXPECT_FALSE(ran);
    EXPECT_EQ(recorder.ids, (std::vector<int>{36100, 36230}));
    EXPECT_TRUE(logs.contains("Failed to find browser executable path: gone"));
}

}  // namespace
