/*
 * Checks when a client connection returns to the factory's pool and when it is dropped. The tests
 * mostly compare the pool's size with the number of connections the peer accepted, since a reused
 * connection adds no accept. Requests go through the fixture's get, or straight to perform where
 * two must overlap or another server answers. Pool and accept count carry over between requests,
 * so tests that loop over cases clear the pool first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"
#include "support/peers/test_ca.h"
#include "support/scoped_env.h"

namespace {

using network::http::ErrorCode;
using zelto_test::ClientTest;
using zelto_test::peers::Reply;

// For servers other than the fixture's own peer, which ClientTest::url is tied to.
network::Url url_of(const std::string& text) {
    auto parsed = network::Url::parse(text);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed.value_or(network::Url());
}

TEST_F(ClientTest, KeepAliveReusesOneConnection) {
    peer.set_default_reply(Reply::ok("hello"));
    for (int i = 0; i < 3; ++i) {
        auto response = get("/k");
        ASSERT_TRUE(response) << response.error().message;
        EXPECT_EQ(response->status(), 200);
        EXPECT_EQ(response->body(), "hello");
    }
    EXPECT_EQ(peer.connections_accepted(), 1u);
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The index counts from zero: the third request on the one connection has 2.
    EXPECT_EQ(requests[2].index_on_connection, 2u);
    EXPECT_EQ(requests[0].header("Connection"), "keep-alive");
    EXPECT_EQ(factory.pool().size(), 1u);
}

TEST_F(ClientTest, ASecondRequestInFlightTakesATemporaryConnection) {
    // The delay keeps the first connection busy while the second request starts.
    Reply slow = Reply::ok("slow");
    slow.delay = std::chrono::milliseconds(200);
    peer.enqueue(slow);
    peer.set_default_reply(Reply::ok("fast"));

    const network::http::SessionOptions session = options();
    // Declared before the keepers, so the results outlive the tasks that fill them.
    std::optional<std::expected<network::http::Response, network::http::Error>> first, second;
    auto first_keeper =
        zelto_test::keep_result(network::http::perform(url("/1"), session, &root), first);
    // Once the peer has seen /1, its connection is surely in use. Starting /2 earlier would not
    // prove that the pool was passed over for a busy connection.
    ASSERT_TRUE(loop.run_until([&] { return peer.request_count() == 1; }));
    auto second_keeper =
        zelto_test::keep_result(network::http::perform(url("/2"), session, &root), second);
    ASSERT_TRUE(loop.run_until([&] { return first && second; }));
    ASSERT_TRUE(*first);
    ASSERT_TRUE(*second);
    EXPECT_EQ((*first)->body(), "slow");
    EXPECT_EQ((*second)->body(), "fast");
    EXPECT_EQ(peer.connections_accepted(), 2u);
    EXPECT_EQ(factory.pool().size(), 1u) << "the temporary connection is not pooled";

    // The pooled connection serves the next request.
    ASSERT_TRUE(get("/3"));
    // Still two: /3 opened no connection of its own.
    EXPECT_EQ(peer.connections_accepted(), 2u);
}

TEST_F(ClientTest, ConnectionCloseInAnyCaseEndsReuse) {
    struct Case {
        const char* value;
        bool kept;
    };
    const Case cases[] = {
        {"close", false},     {"Close", false}, {"CLOSE", false}, {"keep-alive, close", false},
        {"keep-alive", true},
    };
    for (const Case& c : cases) {
        // The /b answer of the previous case may leave a pooled connection; /a would then reuse it
        // and the accept count would come out one short.
        factory.pool().clear();
        const std::size_t before = peer.connections_accepted();
        Reply reply = Reply::ok("x");
        reply.headers.emplace_back("Connection", c.value);
        peer.enqueue(reply);
        peer.enqueue(Reply::ok("y"));
        ASSERT_TRUE(get("/a")) << c.value;
        EXPECT_EQ(factory.pool().size(), c.kept ? 1u : 0u) << c.value;
        ASSERT_TRUE(get("/b")) << c.value;
        // With "close", /a and /b each open a connection, which makes 2; with "keep-alive", /b
        // travels on the one from /a, which makes 1.
        EXPECT_EQ(peer.connections_accepted() - before, c.kept ? 1u : 2u) << c.value;
    }
}

TEST_F(ClientTest, AConnectionThatMayHoldUnreadBytesIsNeverReused) {
    struct Case {
        const char* name;
        Reply reply;
        std::int64_t transfer_timeout_ms;
    };
    // The body comes 2000 ms late against a limit of 300 ms, so the request gives up with the body
    // still to come.
    Reply slow_body = Reply::ok(std::string(64, 'b'));
    slow_body.body_delay = std::chrono::milliseconds(2000);
    Reply garbage;
    garbage.raw = "HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\nbody";
    Reply extra;
    // The length of 2 covers only "ok". The status line behind it would be taken for the start of
    // the next answer if the connection were reused.
    extra.raw = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n";
    Reply unframed = Reply::ok("until close");
    // Without a length, only the close marks the end of the body, so nothing is left to reuse.
    unframed.framing = Reply::Framing::until_close;
    unframed.delay = std::chrono::milliseconds(0);
    const Case cases[] = {
        {"time-out in the middle of the body", slow_body, 300},
        {"response that does not parse", garbage, 0},
        {"bytes behind the response", extra, 0},
        {"body that runs until the peer closes", unframed, 0},
    };
    for (const Case& c : cases) {
        factory.pool().clear();
        const std::size_t before = peer.connections_accepted();
        peer.enqueue(c.reply);
        peer.enqueue(Reply::ok("next"));
        // How /first ends differs by case and is not checked; what counts is that the pool stays
        // empty and /next gets its own answer over a second connection.
        network::http::SessionOptions session = options();
        session.transfer_timeout_ms = c.transfer_timeout_ms;
        (void)get("/first", session);
        EXPECT_TRUE(factory.pool().empty()) << c.name;
        auto next = get("/next");
        ASSERT_TRUE(next) << c.name << ": " << next.error().message;
        EXPECT_EQ(next->body(), "next") << c.name;
        EXPECT_EQ(peer.connections_accepted() - before, 2u) << c.name;
    }
}

// The peer closes a kept-alive connection while it sits idle, without having
// said so: the next request finds it closed before writing anything and goes
// out once, on a new connection.
TEST_F(ClientTest, AnIdleConnectionClosedByThePeerIsReplaced) {
    // Set for the whole test; the TLS round needs it for the server's certificate to be accepted.
    zelto_test::ScopedEnv trust("ZELTO_EXTRA_CA_FILE",
                                zelto_test::peers::TestCa::shared()->ca_file());
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "tls" : "plain");
        factory.pool().clear();
        zelto_test::peers::HttpPeer server(
            {.tls = tls, .leaf = zelto_test::peers::Leaf::good, .ca = nullptr});
        const auto request = [&](const char* path) {
            auto result = zelto_test::run_to_end(
                loop, network::http::perform(url_of(server.url(path)), options(), &root));
            EXPECT_TRUE(result) << "the request did not end";
            return result ? std::move(*result)
                          : std::unexpected(network::http::Error(ErrorCode::UnknownError));
        };
        // The header promises keep-alive, yet the server closes after answering, so the client
        // pools a connection that is about to die.
        Reply closing = Reply::ok("one");
        closing.headers.emplace_back("Connection", "keep-alive");
        closing.close = true;
        server.enqueue(closing);
        server.enqueue(Reply::ok("two"));

        ASSERT_TRUE(request("/1"));
        ASSERT_EQ(factory.pool().size(), 1u) << "the answer allowed keep-alive";
        // Without this wait, /2 could be written before the close and the test would meet a
        // different case.
        ASSERT_TRUE(loop.run_until([&] { return server.connections_open() == 0; }));
        auto second = request("/2");

        ASSERT_TRUE(second) << second.error().message;
        EXPECT_EQ(second->body(), "two");
        EXPECT_EQ(server.connections_accepted(), 2u);
        // Two requests for two calls: /2 reached the server once, not once per connection tried.
        EXPECT_EQ(server.request_count(), 2u);
    }
}

TEST_F(ClientTest, ProgressEventsComeOncePerStep) {
    // A body this large is unlikely to arrive in a single read, yet Reading must be reported once
    // per request.
    peer.set_default_reply(Reply::ok(std::string(100000, 'z')));
    std::vector<utils::network::EventType> events;
    network::http::SessionOptions session = options();
    session.on_event = [&](utils::network::EventType type) { events.push_back(type); };
    ASSERT_TRUE(get("/e", session));
    ASSERT_TRUE(get("/e", session));
    using E = utils::network::EventType;
    // The second request runs on the pooled connection, so it has no Connecting or Connected: four
    // events, then two.
    EXPECT_EQ(events, (std::vector<E>{E::Connecting, E::Connected, E::Writing, E::Reading,
                                      E::Writing, E::Reading}));
}

}  // namespace
