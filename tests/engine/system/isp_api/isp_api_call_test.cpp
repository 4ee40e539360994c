// The ISP API calls against a local HTTP peer.
#include "engine/system/isp_api/isp_api_call.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/network/socket/run_task.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "isp_api_test_support.h"
#include "support/logger_lines.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace {

using isp_api::IspApiCall;
using network::http::ErrorCode;
using network::http::Method;
using utils::event_loop::ResumeReason;
using zelto_test::peers::Reply;

// Runs the calls on a test loop against an HTTP peer. Members are destroyed in reverse order, so
// the peer, the scope and the factory go before the loop declared first.
class IspApiCallTest : public testing::Test {
protected:
    // The options hold a plain pointer to the fixture's factory, so they must not be used after
    // the fixture is gone.
    network::http::SessionOptions session() {
        network::http::SessionOptions options;
        options.factory = &factory;
        return options;
    }

    // Drives one call to its end on the loop. If it does not end, the test is marked as failed and
    // a default exchange is returned, so the caller never dereferences a missing result.
    isp_api::IspApiExchange send(const web_service::UrlEndpoint& endpoint) {
        auto result = zelto_test::run_to_end(
            loop, isp_api::sendIspApiCall(endpoint, utils::network::AddressFamily::IPv4, &root,
                                          session()));
        EXPECT_TRUE(result) << "the call did not end";
        return result ? std::move(*result) : isp_api::IspApiExchange{};
    }

    zelto_test::TestLoop loop;
    network::SocketFactory factory;
    utils::event_loop::AsyncScope root;
    zelto_test::peers::HttpPeer peer;
};

// The same target, headers and reply are used for both methods; only the method and payload
// differ, and the GET must arrive with an empty body.
TEST_F(IspApiCallTest, GetAndPostCarryHeadersAndPayload) {
    peer.set_default_reply(Reply::ok(R"({"id":"abc"})"));
    struct Case {
        Method method;
        const char* method_name;
        std::string payload;
    };
    for (const Case& c :
         {Case{Method::Get, "GET", ""}, Case{Method::Post, "POST", R"({"line":"0102"})"}}) {
        SCOPED_TRACE(c.method_name);
        // The peer keeps the requests of both rounds, so the count taken before sending is the
        // index of this round's request: 0 for GET, 1 for POST.
        const std::size_t before = peer.request_count();
        const auto exchange = send(isp_api_test::endpoint(
            peer.url("/api/start?x=1"), c.method,
            {{"Authorization", "Bearer k"}, {"X-Client", "zelto"}}, c.payload, 5000));
        ASSERT_TRUE(exchange.outcome) << exchange.outcome.error().message;
        EXPECT_EQ(exchange.outcome->status(), 200);
        EXPECT_EQ(exchange.outcome->body(), R"({"id":"abc"})");
        EXPECT_GT(exchange.durationMicros, 0);

        const auto request = peer.requests().at(before);
        EXPECT_EQ(request.method, c.method_name);
        EXPECT_EQ(request.target, "/api/start?x=1");
        EXPECT_EQ(request.header("Authorization"), "Bearer k");
        EXPECT_EQ(request.header("X-Client"), "zelto");
        EXPECT_EQ(request.body, c.payload);
    }
}

// The peer takes the request but does not answer, so only the endpoint's own time-out of 300 can
// end the call. The single request counted shows that a time-out is not followed by a second
// attempt.
TEST_F(IspApiCallTest, AStalledProviderIsBoundedByTheCallsTimeOut) {
    Reply stall;
    stall.stall = true;
    peer.set_default_reply(stall);
    const auto call = isp_api_test::endpoint(peer.url("/slow"), Method::Get, {}, "", 300);
    const auto exchange = send(call);
    ASSERT_FALSE(exchange.outcome);
    EXPECT_EQ(exchange.outcome.error().code, ErrorCode::Timeout);
    EXPECT_EQ(peer.request_count(), 1u);

    // Feeds the real exchange into the record builder, which ties the client's Timeout error to
    // the status and message that end up in the result.
    const auto record =
        isp_api::buildIspApiUrlResponse(exchange.outcome, exchange.durationMicros, call);
    EXPECT_EQ(record.statusCode, zelto::pimpl::kIspApiStatusTimeout);
    EXPECT_EQ(record.statusMessage, "TIMEOUT");
}

TEST_F(IspApiCallTest, CancellingTheCallerEndsTheCallAsAnError) {
    Reply stall;
    stall.stall = true;
    peer.set_default_reply(stall);
    std::optional<isp_api::IspApiExchange> result;
    // Starts the call without waiting for its end and stores the exchange in result later. The
    // keeper is declared after result and so is destroyed before it.
    auto keeper = zelto_test::keep_result(
        isp_api::sendIspApiCall(isp_api_test::endpoint(peer.url("/slow")),
                                utils::network::AddressFamily::IPv4, &root, session()),
        result);
    // Cancelling waits until the peer has seen the request. Without this the cancel could come
    // before the call is under way, and the test would not cover a call that is waiting for its
    // reply.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    root.cancel(ResumeReason::Interrupted);
    // The loop has to run on after the cancel, since the call still has to finish and hand over
    // its exchange.
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    ASSERT_FALSE(result->outcome);
    EXPECT_EQ(result->outcome.error().code, ErrorCode::Cancelled);
}

// Put is a valid client method but not one that ISP API calls send. The refusal comes before a
// connection is opened, hence no accepted connection at the peer.
TEST_F(IspApiCallTest, AnUnsupportedMethodFailsWithoutSending) {
    const auto exchange = send(isp_api_test::endpoint(peer.url("/x"), Method::Put));
    ASSERT_FALSE(exchange.outcome);
    EXPECT_EQ(exchange.outcome.error().code, ErrorCode::UnknownError);
    EXPECT_EQ(peer.connections_accepted(), 0u);
}

// Covers the places where a request can carry a secret: query, header and JSON payload. The
// replies are empty objects, so nothing from them adds a secret.
TEST_F(IspApiCallTest, RequestLinesMaskSecrets) {
    zelto_test::LogCapture log;
    // Reads the step logger's debug messages directly, for the exact text; the LogCapture above
    // serves for the search over the captured output.
    zelto_test::LoggerLines debug(logging::loggers::step());
    peer.set_default_reply(Reply::ok("{}"));
    send(isp_api_test::endpoint(peer.url("/q?line=7&api_key=K3Y"), Method::Get,
                                {{"Authorization", "Bearer S3CR3T"}, {"X-Client", "zelto"}}));
    send(isp_api_test::endpoint(peer.url("/p"), Method::Post, {{"Cookie", "sid=C00K1E"}},
                                R"({"line":"7","password":"PA55"})"));

    const std::string base = peer.url("");
    // Headers come out in map order, by name. Only the value is replaced, so api_key,
    // Authorization, Cookie and password remain readable as names. The payload part appears only
    // for the POST, which has one.
    EXPECT_EQ(debug.messages("debug"), (std::vector<std::string>{
                                           "request to " + base +
                                               "/q?line=7&api_key=*** (header: {\"Authorization\": "
                                               "\"***\", \"X-Client\": \"zelto\"})",
                                           "request to " + base +
                                               "/p (header: {\"Cookie\": \"***\"}) with payload "
                                               "{\"line\":\"7\",\"password\":\"***\"}",
                                       }));
    for (const char* secret : {"K3Y", "S3CR3T", "C00K1E", "PA55"}) {
        EXPECT_EQ(log.count(secret), 0u) << secret;
    }
}

// Runs both calls in sequence on one run: the start reply's id "a b/c" is encoded into the end
// URL, and the second call then requests /end/a%20b%2Fc. The start call has to come first, because
// until then the end endpoint has no URL.
TEST_F(IspApiCallTest, StartReplyLeadsTheEndCallToTheEncodedId) {
    // Replies are served in the order they are queued: the first request gets the id, the second
    // the 204.
    peer.enqueue(Reply::ok(R"({"id":"a b/c"})"));
    peer.enqueue(Reply::status_only(204, "No Content"));

    web_service::IspApiRun run;
    run.apiSpec = "FR-ARCEP-V1";
    run.family = utils::network::AddressFamily::IPv4;
    run.start = isp_api_test::endpoint(peer.url("/start"), Method::Post, {}, "{}", 5000);
    run.end = isp_api_test::endpoint(peer.url("/unused"), Method::Get, {}, "", 5000);
    // Blanks the parsed URL, so that the end call can only reach the address built from endUrl.
    run.end->url = network::Url();
    run.endUrl = peer.url("/end/{UNIQUE_ID}");
    zelto::pimpl::TestIspApi test;

    auto started = zelto_test::run_to_end(
        loop, isp_api::runIspApiCall(IspApiCall::Start, run, test, &root, session()));
    // The result tells whether a call was sent: true here, false for a run without that call. It
    // does not tell the HTTP status.
    ASSERT_EQ(started, true);
    ASSERT_TRUE(test.apiStartResp);
    EXPECT_EQ(test.apiStartResp->statusCode, 200);
    EXPECT_EQ(test.apiStartResp->body, R"({"id":"a b/c"})");
    // The start reply gave a usable id, so the run now allows the end call.
    EXPECT_TRUE(web_service::should_run_end_call(run));

    auto ended = zelto_test::run_to_end(
        loop, isp_api::runIspApiCall(IspApiCall::End, run, test, &root, session()));
    ASSERT_EQ(ended, true);
    ASSERT_TRUE(test.apiEndResp);
    // The record keeps the completed, encoded URL, not the template with its placeholder.
    EXPECT_EQ(test.apiEndResp->url, peer.url("/end/a%20b%2Fc"));
    EXPECT_EQ(test.apiEndResp->statusCode, 204);
    EXPECT_EQ(peer.requests().at(1).target, "/end/a%20b%2Fc");
}

// A default run has neither endpoint. That is not an error: runIspApiCall ends with false, stores
// no response record and opens no connection.
TEST_F(IspApiCallTest, ARunWithoutTheCallSendsNothing) {
    web_service::IspApiRun run;
    zelto::pimpl::TestIspApi test;
    for (const IspApiCall call : {IspApiCall::Start, IspApiCall::End}) {
        auto sent =
            zelto_test::run_to_end(loop, isp_api::runIspApiCall(call, run, test, &root, session()));
        EXPECT_EQ(sent, false);
    }
    EXPECT_FALSE(test.apiStartResp);
    EXPECT_FALSE(test.apiEndResp);
    EXPECT_FALSE(web_service::should_run_end_call(run));
    EXPECT_EQ(peer.connections_accepted(), 0u);
}

}  // namespace
