// The ISP API steps against a local provider: the start call and the end
// call it prepares, the switch between them, silent and interrupted
// exchanges, and what the request log shows.
#include "engine/steps/isp_api/isp_api_step.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../preparation/step_fixture.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/steps/isp_api/isp_api_end_switch_step.h"
#include "support/peers/http_peer.h"

namespace preparation_test {
namespace {

using namespace std::chrono_literals;
using test_manager::step::IspApiEndStep;
using test_manager::step::IspApiEndSwitchStep;
using test_manager::step::IspApiStartStep;
using zelto_test::peers::HttpPeer;
using zelto_test::peers::Reply;

// Runs the start call, the switch and the end call by hand, in the order a run needs them, against
// a local HTTP peer. A test describes both calls in run_state.ispApi; the start step sends the
// first, stores the reply in the test data and uses it to complete the end URL and set endReady.
// The switch reads that flag to choose the end step or to go past it, and the end step stores its
// own reply. Replies must be queued before the step that fetches them executes.
constexpr StepId kAfterStart = 5;
// The switch also yields 40 when it skips the end call, so both ways meet at the same step.
constexpr StepId kAfterEnd = 40;

class IspApiStepTest : public StepFixture {
protected:
    // The tests read the recorded replies through this optional without checking it, so it has to
    // hold a value from the start.
    IspApiStepTest() { data.test->ispApi.emplace(); }

    web_service::UrlEndpoint endpoint(const std::string& path, network::http::Method method,
                                      std::int64_t timeout_ms = 5000) const {
        web_service::UrlEndpoint call;
        // value() throws if the address does not parse, so a bad path fails while the call is
        // being built and not later in the exchange.
        call.url = network::Url::parse(provider.url(path)).value();
        call.method = method;
        call.timeout = timeout_ms;
        return call;
    }

    // The fixture owns the step, so it outlives the coroutine that runs in it. Calling this again
    // destroys the previous step and leaves earlier references to it dangling.
    IspApiStartStep<4>& start_step() {
        start_.emplace(&owner, &events, &data, &run_state, kAfterStart);
        return *start_;
    }
    IspApiEndStep& end_step() {
        end_.emplace(&owner, &events, &data, &run_state, kAfterEnd);
        return *end_;
    }

    // Declared before the steps and thus destroyed after them, so no step outlives the server it
    // talks to.
    HttpPeer provider;
    std::optional<IspApiStartStep<4>> start_;
    std::optional<IspApiEndStep> end_;
};

TEST_F(IspApiStepTest, WithoutACallTheStepReportsReadyAndGoesOn) {
    // run_state.ispApi is left empty. The step still emits both its events, but opens no
    // connection and records no reply.
    const BaseStep::Result result = execute(start_step());

    EXPECT_EQ(result, BaseStep::Result(kAfterStart));
    EXPECT_EQ(recorder.ids, (std::vector<int>{30700, 30710}));
    EXPECT_FALSE(data.test->ispApi->apiStartResp.has_value());
    EXPECT_EQ(provider.connections_accepted(), 0U);
}

TEST_F(IspApiStepTest, TheStartReplyCompletesTheEndCallWhichTheSwitchThenRuns) {
    // Replies are served in the order they are queued: the first answers the start call, the
    // second the end call.
    provider.enqueue(Reply::ok(R"({"id":"run 7"})"));
    provider.enqueue(Reply::ok("done"));
    web_service::IspApiRun run;
    run.apiSpec = "FR-ARCEP-V1";
    run.start = endpoint("/start", network::http::Method::Get);
    run.start->headers = {{"X-Client", "zelto"}, {"X-Run", "7"}};
    // This address only fills the field. The one that is requested is built from endUrl when the
    // start reply arrives.
    run.end = endpoint("", network::http::Method::Post);
    run.end->payload = R"({"state":"end"})";
    // {UNIQUE_ID} is replaced by the id from the start reply.
    run.endUrl = provider.url("/end/{UNIQUE_ID}");
    run_state.ispApi = run;

    EXPECT_EQ(execute(start_step()), BaseStep::Result(kAfterStart));
    const auto& started = data.test->ispApi->apiStartResp;
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->statusCode, 200);
    EXPECT_EQ(started->body, R"({"id":"run 7"})");
    EXPECT_TRUE(run_state.ispApi->endReady);

    // The switch yields its own successor 38 when the end call is ready. No runner follows that id
    // here, so the end step is executed by hand next.
    IspApiEndSwitchStep switch_step(&owner, &events, &data, &run_state, 38);
    EXPECT_EQ(execute(switch_step), BaseStep::Result(StepId{38}));

    EXPECT_EQ(execute(end_step()), BaseStep::Result(kAfterEnd));
    const auto& ended = data.test->ispApi->apiEndResp;
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->body, "done");
    EXPECT_EQ(recorder.ids, (std::vector<int>{30700, 30710, 30750, 30760}));

    const auto requests = provider.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("X-Client"), "zelto");
    EXPECT_EQ(requests[0].header("X-Run"), "7");
    EXPECT_EQ(requests[1].method, "POST");
    // The id "run 7" holds a space, which is percent-encoded on its way into the path:
    // /end/{UNIQUE_ID} becomes /end/run%207.
    EXPECT_EQ(requests[1].target, "/end/run%207");
    EXPECT_EQ(requests[1].body, R"({"state":"end"})");
    // Each call has connections of its own.
    EXPECT_NE(requests[0].connection, requests[1].connection);
}

TEST_F(IspApiStepTest, TheSwitchSkipsTheEndCallUntilItsUrlIsBuilt) {
    struct Case {
        const char* name;
        std::optional<web_service::IspApiRun> run;
        StepId next;
    };
    web_service::IspApiRun not_ready;
    // Only the flag is set, with no end call or URL, which shows that the switch decides by
    // endReady alone.
    web_service::IspApiRun ready;
    ready.endReady = true;
    const std::vector<Case> cases = {
        {"no ISP API test", std::nullopt, 40},
        {"start call without a reply", not_ready, 40},
        {"end call ready", ready, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_state.ispApi = c.run;
        IspApiEndSwitchStep step(&owner, &events, &data, &run_state, 38);
        EXPECT_EQ(execute(step), BaseStep::Result(c.next));
    }
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(IspApiStepTest, AProviderThatNeverAnswersIsBoundedByTheCallsTimeOut) {
    Reply silent;
    silent.stall = true;
    provider.set_default_reply(silent);
    // The call's limit is 300ms, while the loop below may run for 10s, so the call has ample time
    // to end by itself.
    run_state.ispApi.emplace().start = endpoint("/start", network::http::Method::Get, 300);

    Execution out;
    start(start_step(), out);
    EXPECT_FALSE(timer.isRunning());  // the step's own time-out does not apply
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }, 10s));

    // A provider that does not answer does not stop the run: the time-out is recorded as a reply
    // and the step still yields its successor.
    EXPECT_EQ(out.result, BaseStep::Result(kAfterStart));
    ASSERT_TRUE(data.test->ispApi->apiStartResp.has_value());
    EXPECT_EQ(data.test->ispApi->apiStartResp->statusMessage, "TIMEOUT");
    // Without a reply there is no id for the end URL, so the switch would go on to 40.
    EXPECT_FALSE(run_state.ispApi->endReady);
    EXPECT_EQ(recorder.ids, (std::vector<int>{30700, 30710}));
}

TEST_F(IspApiStepTest, AnInterruptEndsTheExchangeWhichIsStillRecorded) {
    Reply silent;
    silent.stall = true;
    provider.set_default_reply(silent);
    // With a limit of 30s the call cannot time out before the interrupt, so the recorded "ERROR"
    // must come from the interrupt.
    run_state.ispApi.emplace().start = endpoint("/start", network::http::Method::Get, 30000);

    IspApiStartStep<4>& step = start_step();
    Execution out;
    start(step, out);
    // Waits until the request has reached the provider, so the interrupt hits an exchange in
    // progress and not one still connecting.
    ASSERT_TRUE(loop.run_until([&] { return provider.request_count() >= 1; }));
    loop.run_for(20ms);
    ASSERT_FALSE(out.finished);
    step.interrupt();
    ASSERT_TRUE(loop.run_until([&] { return out.finished; }));

    EXPECT_EQ(out.result, BaseStep::Result(StepId{36}));
    ASSERT_TRUE(data.test->ispApi->apiStartResp.has_value());
    EXPECT_EQ(data.test->ispApi->apiStartResp->statusMessage, "ERROR");
    EXPECT_TRUE(recorder.contains(30500));
    // The closing event follows the interrupt event, so a step that was announced is also reported
    // as ended.
    EXPECT_EQ(recorder.ids.back(), 30710);
}

TEST_F(IspApiStepTest, TheRequestLogMasksSecretHeadersAndPayloadMembers) {
    auto& step_logger = logging::loggers::step();
    std::ostringstream lines;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
    sink->set_level(spdlog::level::debug);
    // The logger is shared with other code, so the sink goes last in its list, where pop_back()
    // finds it again. Left there, it would write to `lines` after the stream is gone.
    step_logger->sinks().push_back(sink);
    const auto level = step_logger->level();
    // spdlog filters by the logger's level and then by each sink's level, so both must let debug
    // lines through.
    step_logger->set_level(spdlog::level::debug);

    provider.set_default_reply(Reply::ok("{}"));
    auto& run = run_state.ispApi.emplace();
    run.start = endpoint("/start", network::http::Method::Post);
    run.start->headers = {{"Authorization", "Bearer s3cr3t-h"}, {"X-Client", "zelto"}};
    run.start->payload = R"({"user":"u1","password":"s3cr3t-p"})";
    execute(start_step());

    step_logger->sinks().pop_back();
    step_logger->set_level(level);
    const std::string logged = lines.str();
    // Makes sure the request was logged at all; with an empty log the search for the secrets would
    // pass without proving anything.
    EXPECT_NE(logged.find("request to "), std::string::npos);
    EXPECT_NE(logged.find("zelto"), std::string::npos);
    EXPECT_NE(logged.find("u1"), std::string::npos);
    // The header and the payload secret share this prefix, so one search covers both.
    EXPECT_EQ(logged.find("s3cr3t"), std::string::npos);
    // The provider still got the real values.
    EXPECT_EQ(provider.requests().at(0).header("Authorization"), "Bearer s3cr3t-h");
}

}  // namespace
}  // namespace preparation_test
