// A call through the manager against the local web service: what is sent,
// how statuses and failures become errors, the infrastructure check after a
// failure, the event of a failed call, and the token step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/api/info/info_data.h"
#include "engine/runtime/events/event_rows.h"
#include "service_fixture.h"

namespace {

using web_service::Error;
using web_service::authentication::AuthenticationStatus;
using web_service_test::event_id;
using web_service_test::log_lines;
using zelto_test::peers::WebServiceReply;
using Messages = std::map<std::string, std::string>;

// Runs hello calls through the fixture's manager and reads back what they left behind: the result,
// the requests the peer received, the event ids in recorder, the log lines and
// data.info.infraCheck. Replies are scripted on the peer, or the token answer is set, before the
// call starts. A failed exchange can be followed by a query of the status page, whose answer may
// replace the exchange's error; tests count those queries to tell such failures from calls that
// were cancelled, refused or stopped.
web_service::hello::Request hello_request() {
    web_service::hello::Request request;
    request.version = "1.0.0";
    return request;
}

class PipelineTest : public web_service_test::ServiceTest {
protected:
    // Two layers come back: the optional must hold a value before the result inside it can be
    // read. Tests therefore assert result first and *result second.
    std::optional<web_service::Result<web_service::hello::Response>> hello() {
        const auto request = hello_request();
        return run(manager->request(request, &caller));
    }

    // Counts since the peer started, not since the last call, so a test with several calls has to
    // compare differences.
    std::size_t infra_checks() const {
        return peer.requests_of(zelto_test::peers::WebServicePeer::kInfraCheck).size();
    }
};

TEST_F(PipelineTest, ACallPostsTheSealedRequestWithItsTokenAndMarksTheInfrastructureAlive) {
    make_manager();
    // Starts from a recorded outage, so the checks at the end prove that a successful call resets
    // both the flag and the messages.
    data.info.infraCheck = {.alive = false, .messages = {{"en", "earlier outage"}}};

    const auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << result->error();

    const auto requests = peer.requests_of("hello");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/ruvoV2/hello");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].envelope_error, "");
    EXPECT_EQ(requests[0].body.value("token", ""), *tokens.answer);
    EXPECT_EQ(requests[0].body.value("version", ""), "1.0.0");
    EXPECT_TRUE(data.info.infraCheck.alive);
    EXPECT_TRUE(data.info.infraCheck.messages.empty());
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_EQ(infra_checks(), 0u);
}

TEST_F(PipelineTest, StatusesAndRepliesThatAreNoReplyBecomeErrors) {
    using event::compact_index;
    struct Case {
        const char* name;
        WebServiceReply reply;
        Error expected;  // an empty message: any text
        // The same event is checked in two numberings: the error's code holds its compact_index,
        // while recorder holds its event_id.
        zelto::EventType event;
        bool checked;  // logged and followed by the infrastructure check
        // Hellos sent: a refused token is renewed and the call repeated once.
        std::size_t sent = 1;
    };
    // Statuses other than 200 are told apart first: 403 is category 6, 400 is 3, and 500, 301 and
    // even 299 are 4 with the reason phrase as text, Unknown for 299. A 200 fails by the stage its
    // body reaches: 0 without data, 2 when the envelope cannot be opened, 1 when the content is no
    // hello reply.
    const Case cases[] = {
        {"403",
         {.status = 403},
         Error(6, compact_index(zelto::ZeltoEventNetworkWsErrorServer)),
         zelto::ZeltoEventNetworkWsErrorServer,
         false,
         2},
        {"400",
         {.status = 400},
         Error(3, compact_index(zelto::ZeltoEventNetworkWsErrorSystem)),
         zelto::ZeltoEventNetworkWsErrorSystem,
         true},
        {"500",
         {.status = 500},
         Error(4, compact_index(zelto::ZeltoEventNetworkWsErrorNoResponse),
               "Internal Server Error"),
         zelto::ZeltoEventNetworkWsErrorNoResponse,
         true},
        {"301",
         {.status = 301},
         Error(4, compact_index(zelto::ZeltoEventNetworkWsErrorNoResponse), "Moved Permanently"),
         zelto::ZeltoEventNetworkWsErrorNoResponse,
         true},
        {"299",
         {.status = 299},
         Error(4, compact_index(zelto::ZeltoEventNetworkWsErrorNoResponse), "Unknown"),
         zelto::ZeltoEventNetworkWsErrorNoResponse,
         true},
        {"200 empty",
         {.raw_body = ""},
         Error(0, compact_index(zelto::ZeltoEventNetworkWsErrorNoData), "empty response"),
         zelto::ZeltoEventNetworkWsErrorNoData,
         true},
        {"200 no envelope",
         {.raw_body = "<html>busy</html>"},
         Error(2, compact_index(zelto::ZeltoEventNetworkWsErrorDecryption), ""),
         zelto::ZeltoEventNetworkWsErrorDecryption,
         true},
        {"200 no hello reply",
         {.body = nlohmann::json::array()},
         Error(1, compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing), ""),
         zelto::ZeltoEventNetworkWsErrorJsonParsing,
         true},
    };
    make_manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and events are compared exactly below, so those of the previous row must go. The
        // peer keeps its requests, hence the two counts taken before the call.
        zelto_test::LogCapture::clear();
        recorder.ids.clear();
        const std::size_t checks_before = infra_checks();
        const std::size_t hellos_before = peer.requests_of("hello").size();
        // The 403 row needs two scripted replies. With one, the repeated call would get the peer's
        // default answer, and the refusal would not reach the caller.
        for (std::size_t i = 0; i < c.sent; ++i) {
            peer.script("hello", c.reply);
        }

        const auto result = hello();
        ASSERT_TRUE(result);
        ASSERT_FALSE(*result);
        // Compared field by field, because the expected errors leave http_status unset and some
        // leave the text open.
        const Error& error = result->error();
        EXPECT_EQ(error.category, c.expected.category);
        EXPECT_EQ(error.code, c.expected.code);
        if (c.expected.message.empty()) {
            EXPECT_FALSE(error.message.empty());
        } else {
            EXPECT_EQ(error.message, c.expected.message);
        }
        // The status page is not set up (404): the check fails and the
        // exchange's error stands.
        EXPECT_EQ(infra_checks() - checks_before, c.checked ? 1u : 0u);
        const auto errors = log_lines("web-service", "error");
        if (c.checked) {
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_EQ(errors[0], "response error " +
                                     web_service::error_category_text(error.category) + ": " +
                                     error.message);
            EXPECT_TRUE(errors[1].starts_with("infra check failed, url: ")) << errors[1];
        } else {
            EXPECT_TRUE(errors.empty());
        }
        // One event per call, not per request sent: the 403 row sends two hellos and still records
        // a single id.
        EXPECT_EQ(recorder.ids, std::vector<int>{event_id(c.event)});
        EXPECT_EQ(peer.requests_of("hello").size() - hellos_before, c.sent);
    }
}

// The outage replaces the exchange's error completely: the 500 would give category 4 and the
// NoResponse event, but the caller gets category 0 and the InfraDown event is the single one
// recorded.
TEST_F(PipelineTest, AStatusPageReportingAnOutageTurnsTheFailureIntoInfraDown) {
    make_manager();
    peer.set_infra_check(
        {.body = {{"alive", false}, {"messages", {{"en", "maintenance until noon"}}}}});
    // Scripted for one reply, so the second hello below gets the peer's default answer and
    // succeeds.
    peer.script("hello", {.status = 500});

    auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(
        result->error(),
        Error(0, event::compact_index(zelto::ZeltoEventNetworkWsErrorInfraDown), "infra down"));
    EXPECT_FALSE(data.info.infraCheck.alive);
    EXPECT_EQ(data.info.infraCheck.messages, (Messages{{"en", "maintenance until noon"}}));
    EXPECT_EQ(recorder.ids, std::vector<int>{event_id(zelto::ZeltoEventNetworkWsErrorInfraDown)});

    // The next successful call clears the outage.
    result = hello();
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << result->error();
    EXPECT_TRUE(data.info.infraCheck.alive);
    EXPECT_TRUE(data.info.infraCheck.messages.empty());
}

TEST_F(PipelineTest, AStatusPageReportingAliveLeavesTheExchangesOwnError) {
    make_manager();
    peer.set_infra_check({.body = {{"alive", true}, {"messages", nlohmann::json::object()}}});
    peer.script("hello", {.status = 500});

    const auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    Error expected(4, event::compact_index(zelto::ZeltoEventNetworkWsErrorNoResponse),
                   "Internal Server Error");
    // The error keeps the HTTP status of the failed exchange, so the expected one needs it too
    // before the whole objects can be compared.
    expected.http_status = 500;
    EXPECT_EQ(result->error(), expected);
    EXPECT_EQ(infra_checks(), 1u);
    EXPECT_TRUE(data.info.infraCheck.alive);
    EXPECT_EQ(recorder.ids, std::vector<int>{event_id(zelto::ZeltoEventNetworkWsErrorNoResponse)});
}

TEST_F(PipelineTest, ATimeoutIsReportedAsSuchUnlessTheInfrastructureIsDown) {
    make_manager(utils::network::AddressFamily::IPv4, std::nullopt, 300);
    // set_default holds for both calls below, where script would cover one. During the first call
    // no status page is set up, so its check fails and the time-out stands.
    peer.set_default("hello", {.delay = std::chrono::seconds(3)});

    auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorTimeout));
    EXPECT_EQ(result->error().category, 0);
    // The request went out before it timed out: it is not sent again.
    EXPECT_EQ(peer.requests_of("hello").size(), 1u);

    // The same time-out now meets a page that reports an outage, and the code changes to
    // InfraDown. The page may leave out messages.
    peer.set_infra_check({.body = {{"alive", false}}});
    result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorInfraDown));
    EXPECT_EQ(recorder.ids, (std::vector<int>{event_id(zelto::ZeltoEventNetworkWsErrorTimeout),
                                              event_id(zelto::ZeltoEventNetworkWsErrorInfraDown)}));
}

// A stopping engine waits for the call it had sent, up to its time-out, and
// for nothing after it: no infrastructure check, no new call.
TEST_F(PipelineTest, OnceStoppingACallSentEndsAtItsTimeOutAndNothingMoreIsSent) {
    make_manager(utils::network::AddressFamily::IPv4, std::nullopt, 300);
    peer.set_default("hello", {.delay = std::chrono::seconds(30)});
    const auto request = hello_request();
    // Declared before keeper and so destroyed after it: the pending call has a place to store its
    // result for as long as it is kept.
    std::optional<web_service::Result<web_service::hello::Response>> sent;
    auto keeper = web_service_test::keep_result(manager->request(request, &caller), sent);
    // The stop must meet a call that has already reached the peer; one not yet sent would end as
    // cancelled, like the call made after the stop.
    ASSERT_TRUE(loop.run_until([&] { return peer.requests_of("hello").size() == 1; }));

    manager->stop_requests();
    ASSERT_TRUE(loop.run_until([&] { return sent.has_value(); }));
    ASSERT_FALSE(*sent);
    EXPECT_EQ(sent->error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorTimeout));

    // A new call is still answered, with an error of the cancelled category, but the peer's count
    // of hellos stays at one.
    const auto after = hello();
    ASSERT_TRUE(after);
    ASSERT_FALSE(*after);
    EXPECT_EQ(after->error().category, web_service::error_category::kCancelled);
    EXPECT_EQ(peer.requests_of("hello").size(), 1u);
    EXPECT_EQ(infra_checks(), 0u);
}

// Cancelling ends a call already sent without waiting for its time-out, unlike stop_requests().
// The cancel event is still recorded, although nothing is logged as an error.
TEST_F(PipelineTest, CancellingTheCallerEndsTheCallWithoutLogOrCheck) {
    make_manager();
    peer.script("hello", {.delay = std::chrono::seconds(10)});
    const auto request = hello_request();
    std::optional<web_service::Result<web_service::hello::Response>> result;
    auto keeper = web_service_test::keep_result(manager->request(request, &caller), result);
    // Waits until the peer has the request, so that the cancellation hits a call in flight and not
    // one still being prepared.
    ASSERT_TRUE(loop.run_until([&] { return peer.requests_of("hello").size() == 1; }));

    caller.cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().category, 7);
    EXPECT_EQ(result->error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel));
    EXPECT_EQ(recorder.ids, std::vector<int>{event_id(zelto::ZeltoEventNetworkWsErrorCancel)});
    EXPECT_TRUE(log_lines("web-service", "error").empty());
    EXPECT_EQ(infra_checks(), 0u);
}

// The token step fails before the exchange, so the recorded infraCheck.alive decides the error
// without a query: a failed authentication gives invalid token while it is true and infra down
// while it is false. A cancelled one gives category 7. In contrast to a failed exchange, no event
// is recorded.
TEST_F(PipelineTest, WithoutATokenNothingIsSentAndNothingEmitted) {
    struct Case {
        AuthenticationStatus status;
        bool alive;
        Error expected;
    };
    const Case cases[] = {
        {AuthenticationStatus::Failed, true,
         Error(6, event::compact_index(zelto::ZeltoEventEngineInvalidToken), "invalid token")},
        {AuthenticationStatus::Failed, false,
         Error(0, event::compact_index(zelto::ZeltoEventNetworkWsErrorInfraDown), "infra down")},
        {AuthenticationStatus::Cancelled, true,
         Error(7, event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel),
               "Authentication cancelled")},
    };
    make_manager();
    for (const Case& c : cases) {
        // The manager stays the same for the three rows, so the call has to ask for the token anew
        // to see the changed answer.
        tokens.answer = std::unexpected(c.status);
        data.info.infraCheck.alive = c.alive;
        const auto result = hello();
        ASSERT_TRUE(result);
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error(), c.expected);
    }
    // Looks at requests of any kind, so a status page query would fail the test as well as a
    // hello.
    EXPECT_TRUE(peer.requests().empty());
    EXPECT_TRUE(recorder.ids.empty());
}

// The override is accepted with a warning when the manager is made; the failure comes with the
// first call, when the missing :// is noticed. It is category 4 with the NoHost event, whereas an
// unknown host met by the transport has the same event in category 0.
TEST_F(PipelineTest, AnOverrideThatIsNoUrlFailsBeforeAnythingIsSent) {
    make_manager(utils::network::AddressFamily::IPv4, "no scheme here");
    EXPECT_EQ(log_lines("web-service", "warning"),
              std::vector<std::string>{"Using override url no scheme here"});

    const auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error(), Error(4, event::compact_index(zelto::ZeltoEventNetworkWsErrorNoHost),
                                     "Could not find expected token: ://"));
    EXPECT_TRUE(peer.requests_of("hello").empty());
}

}  // namespace
