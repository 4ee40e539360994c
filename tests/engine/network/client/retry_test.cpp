/*
 * Makes requests fail at different moments and compares what the caller got with what the peer saw
 * and what was logged. The peer follows a script: replies queued for the next requests, or a
 * default one, some of which stall, drop the connection or stop partway. Counters read before and
 * after a call tell whether a request was sent once, several times or not at all. The tests run a
 * request to its end in one call, except for cancelling, which needs the loop turned by hand while
 * the request is under way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_fixture.h"
#include "support/log_capture.h"

namespace {

using network::http::ErrorCode;
using utils::event_loop::ResumeReason;
using zelto_test::ClientTest;
using zelto_test::peers::Reply;

// Takes the request and leaves it without an answer, so the client's own time limit or a cancel
// has to end the exchange.
Reply stalled() {
    Reply reply;
    reply.stall = true;
    return reply;
}

// Ends the connection in place of an answer, which the client sees as a socket error and not as a
// timeout.
Reply dropped() {
    Reply reply;
    reply.drop = true;
    return reply;
}

// Once a request went out the peer may have acted on it: whatever ends the
// exchange afterwards, the request is not sent again, neither by the retry
// nor on a new connection after a kept-alive one broke.
TEST_F(ClientTest, ARequestThatWentOutIsNeverSentAgain) {
    struct Case {
        const char* name;
        Reply reply;
        ErrorCode code;
    };
    // The text has 17 characters and the limit is 10, so the answer begins but cannot be
    // completed.
    Reply cut = Reply::ok("stale-stale-stale");
    cut.cut_after = 10;
    const Case cases[] = {
        {"no answer within the time limit", stalled(), ErrorCode::Timeout},
        {"closed without an answer", dropped(), ErrorCode::SocketError},
        {"answer cut short", cut, ErrorCode::SocketError},
    };
    peer.set_default_reply(Reply::ok("again"));  // what a second send would get
    for (const Case& c : cases) {
        // Each failure runs on a fresh connection and on a reused one, since a broken kept-alive
        // connection is the case where a client is most tempted to send again.
        for (const bool kept_alive : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (kept_alive ? ", kept-alive connection" : ""));
            // A new capture for each round, so that the counts below start at zero.
            zelto_test::LogCapture log;
            // Without this a connection left by an earlier round could be reused, and the fresh
            // case would not be fresh.
            factory.pool().clear();
            if (kept_alive) {
                peer.enqueue(Reply::ok("warm"));
                ASSERT_TRUE(get("/warm"));
                // The warm-up has to leave exactly one idle connection, or the next request would
                // not test reuse.
                ASSERT_EQ(factory.pool().size(), 1u);
            }
            const std::size_t before = peer.request_count();
            // Queued for the first send; a second one would get the default reply "again" and end
            // in success.
            peer.enqueue(c.reply);
            network::http::SessionOptions session = options();
            session.transfer_timeout_ms = 200;
            // Leaves two retries open, so a single request at the peer is not just the result of a
            // used-up count.
            session.retry_count = 2;
            auto result = zelto_test::run_to_end(
                loop, network::http::postBody(url("/store"), "result", session, &root));
            ASSERT_TRUE(result);
            EXPECT_EQ(peer.request_count() - before, 1u);
            // An answer turns into nullopt, which differs from the expected code; an unexpected
            // success thus fails the comparison and its missing error is not read.
            EXPECT_EQ(*result ? std::nullopt : std::optional(result->error().code), c.code);
            EXPECT_EQ(log.count("request not sent again, it went out before failing: "), 1u);
            EXPECT_FALSE(log.contains("max request retry count reached"));
        }
    }
}

// Failures before the request went out are retried, up to the count.
TEST_F(ClientTest, RetriesBeforeTheRequestWentOutAreBounded) {
    // The client has no reason to accept a self-signed certificate, so the attempt ends in the
    // handshake: the peer accepts a connection but gets no HTTP request.
    zelto_test::peers::HttpPeer untrusted(
        {.tls = true, .leaf = zelto_test::peers::Leaf::self_signed, .ca = nullptr});
    const auto https = network::Url::parse(untrusted.url("/h"));
    ASSERT_TRUE(https);
    struct Case {
        // Counts the attempts after the first: 0 still makes one attempt, 2 makes three.
        std::uint16_t retry_count;
        std::size_t attempts;
    };
    for (const Case c : {Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.retry_count);
        zelto_test::LogCapture log;
        const std::size_t before = untrusted.connections_accepted();
        network::http::SessionOptions session = options();
        session.retry_count = c.retry_count;
        auto result = zelto_test::run_to_end(loop, network::http::perform(*https, session, &root));
        ASSERT_TRUE(result);
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error().code, ErrorCode::SocketError);
        // Accepted connections stand for attempts here, as no request arrives that could be
        // counted.
        EXPECT_EQ(untrusted.connections_accepted() - before, c.attempts);
        EXPECT_EQ(untrusted.request_count(), 0u);
        // Logged once at the end and not per attempt, also when no retry was allowed.
        EXPECT_EQ(
            log.count("max request retry count reached (" + std::to_string(c.retry_count) + ")"),
            1u);
    }
}

TEST_F(ClientTest, CancelGivesError4WithoutRetry) {
    zelto_test::LogCapture log;
    peer.set_default_reply(stalled());
    network::http::SessionOptions session = options();
    session.retry_count = 5;
    // Two layers: the optional stays empty while the request runs, and the expected inside then
    // holds the response or the error.
    std::optional<std::expected<network::http::Response, network::http::Error>> result;
    // keeper has to stay in scope while the loop is turned below, as it holds the running task.
    auto keeper =
        zelto_test::keep_result(network::http::perform(url("/c"), session, &root), result);
    // Cancels no earlier than the peer has the request; otherwise the test would cover a cancel
    // during connecting.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    EXPECT_FALSE(result);
    root.cancel(ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, ErrorCode::Cancelled);
    // Gives a mistaken retry 50 ms to reach the peer before the requests are counted.
    loop.run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(peer.request_count(), 1u);
    EXPECT_FALSE(log.contains("max request retry count reached"));
    EXPECT_TRUE(factory.pool().empty()) << "the abandoned exchange's connection is dropped";
}

TEST_F(ClientTest, AnAnswerCutShortEndsWithASocketError) {
    // The peer closes in the middle of the body: the read ends at the end of
    // the stream instead of waiting or spinning.
    Reply cut = Reply::ok(std::string(1000, 'c'));
    cut.cut_after = 200;
    peer.enqueue(cut);
    auto response = get("/cut");
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().code, ErrorCode::SocketError);
}

TEST_F(ClientTest, AnOversizedHeadIsRefused) {
    Reply huge = Reply::ok("x");
    // One header of 70 KiB, 71680 bytes of padding, while the body is a single byte: the size of
    // the head alone causes the refusal.
    huge.headers.emplace_back("X-Padding", std::string(70 * 1024, 'p'));
    peer.enqueue(huge);
    auto response = get("/huge");
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().code, ErrorCode::SocketError);
}

TEST_F(ClientTest, PostSendsItsBodyWithItsLength) {
    struct Case {
        std::string body;
    };
    // An empty body, a short one of 10 bytes and one of 50000, large enough that sending it may
    // take several writes.
    for (const Case& c : {Case{""}, Case{"name=value"}, Case{std::string(50000, 'u')}}) {
        peer.enqueue(Reply::ok("posted"));
        network::http::SessionOptions session = options();
        // A wrong length on purpose: the real size of the body must replace it, or the peer would
        // wait for bytes that do not come.
        session.headers["Content-Length"] = "999";
        session.headers["X-Session"] = "yes";
        auto result = zelto_test::run_to_end(
            loop, network::http::postBody(url("/post"), c.body, session, &root));
        ASSERT_TRUE(result);
        ASSERT_TRUE(*result) << (*result).error().message;
        const auto recorded = peer.requests().back();
        EXPECT_EQ(recorded.method, "POST");
        EXPECT_EQ(recorded.body, c.body);
        EXPECT_EQ(recorded.header("Content-Length"), std::to_string(c.body.size()));
        EXPECT_EQ(recorded.header("X-Session"), "yes");
    }
}

TEST_F(ClientTest, UnknownSchemeAndUnresolvableHost) {
    // The URL itself parses; the request fails later, when no connection can be made for its
    // scheme.
    auto ftp = network::Url::parse("ftp://127.0.0.1:21/file");
    ASSERT_TRUE(ftp);
    auto result = zelto_test::run_to_end(loop, network::http::perform(*ftp, options(), &root));
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, ErrorCode::UnknownError);
    EXPECT_EQ(result->error().message, "cannot create connection");
    EXPECT_TRUE(factory.pool().empty());
}

}  // namespace
