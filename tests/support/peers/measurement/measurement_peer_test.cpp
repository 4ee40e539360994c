// The measurement peer seen from a plain socket client: download, upload,
// latency and /tcpinfo over HTTP and HTTPS, on both families, with the reply
// headers the engine reads and the record the tests read.
#include "support/peers/measurement/measurement_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/peers/measurement/raw_client.h"
#include "support/peers/measurement/upload_body_check.h"

namespace {

using zelto_test::peers::MeasurementPeer;
using zelto_test::peers::MeasurementPeerOptions;
using zelto_test::peers::MeasurementRequest;
using zelto_test::raw_client::Client;
using zelto_test::raw_client::Reply;
namespace m = zelto_test::peers::measurement;

// The identifier shared by the tests that need only one; upload() puts it into each request it
// builds. The /tcpinfo test uses identifiers of its own, because there the identifier decides
// which connections are listed.
constexpr std::string_view kId = "AbCd1234";

struct Way {
    bool tls;
    bool ipv6;
};

// The IPv4 ways come first, so a loop over this list still covers HTTP and HTTPS on a host without
// ::1, where connect() returns null for the last two.
const std::vector<Way> kWays = {{false, false}, {true, false}, {false, true}, {true, true}};

// GoogleTest builds a new fixture object for each test, so each starts with its own peer and an
// empty record. Inside one test the record keeps growing over loop passes, which is why the tests
// carry a running count or note the size before they begin.
class MeasurementPeerTest : public testing::Test {
protected:
    // Skips (returns null) over IPv6 when the host has no ::1.
    std::unique_ptr<Client> connect(Way way = {}) const {
        // Only a caller that asks for IPv6 can get null here and has to check for it. The default
        // Way is plain HTTP over IPv4, so connect() without arguments needs no check.
        if (way.ipv6 && !peer_->has_ipv6()) {
            return nullptr;
        }
        // The choice of TLS reaches the client through two arguments that must agree: the port and
        // the CA file, which is empty for plain HTTP.
        auto client = std::make_unique<Client>(peer_->port(way.tls), way.ipv6,
                                               way.tls ? peer_->ca_pem_path() : std::string());
        // This cannot be an ASSERT, which returns without a value and so does not compile in a
        // function that returns a pointer. A failed connection is reported here and the client is
        // returned all the same.
        EXPECT_TRUE(client->connected());
        return client;
    }

    // The record of the request that `count` requests in all completes.
    MeasurementRequest recorded(std::size_t count) const {
        // A client may hold the full reply before the peer has recorded the exchange, so reading
        // the record without this wait would be a race. The count covers the whole peer, not one
        // connection.
        EXPECT_TRUE(peer_->wait_for_requests(count));
        const auto all = peer_->requests();
        // With count 3 this takes index 2. After a timeout the record may be too short; an empty
        // MeasurementRequest then lets the caller's checks fail instead of reading past the end.
        return all.size() >= count ? all[count - 1] : MeasurementRequest{};
    }

    // The boundary named in the header is independent of the one inside the body, so a test can
    // make the two disagree. "extra" holds whole header lines, each with its own CRLF, as it is
    // placed directly before the blank line that ends the headers.
    static std::string upload(std::string_view target, const std::string& boundary,
                              const std::string& body, std::string_view extra = {}) {
        return "POST " + std::string(target) +
               " HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\n"
               "zelto-Connection-ID: " +
               std::string(kId) + "\r\nContent-Type: multipart/form-data; boundary=" + boundary +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + std::string(extra) +
               "\r\n" + body;
    }

    // Builds a body whose chunks add up to exactly "payload" bytes, not counting the prefix and
    // suffix. A payload of 0 skips the loop and gives the prefix followed directly by the suffix.
    static std::string engine_body(const std::string& boundary, std::uint64_t payload) {
        std::string body = m::upload_prefix(boundary);
        for (std::uint64_t k = 0; k * m::kUploadChunk < payload; ++k) {
            // Every chunk is full except perhaps the last, which takes what is left. It must be
            // longer than its key: the filler length below is an unsigned subtraction and would
            // wrap around otherwise.
            const std::uint64_t size = std::min(m::kUploadChunk, payload - k * m::kUploadChunk);
            const std::string key = m::upload_chunk_key(k);
            // Key, filler and the closing "&" make up exactly "size" bytes: key.size() + (size -
            // key.size() - 1) + 1.
            body += key + std::string(size - key.size() - 1, 'x') + "&";
        }
        return body + m::upload_suffix(boundary);
    }

    // Tests that need other options assign a new peer before they connect. The assignment destroys
    // the old peer, which shuts down its connections, so a client made earlier would be cut off.
    std::unique_ptr<MeasurementPeer> peer_ = std::make_unique<MeasurementPeer>();
};

TEST_F(MeasurementPeerTest, ServesASizedDownloadEveryWay) {
    std::size_t count = 0;
    for (const Way way : kWays) {
        SCOPED_TRACE(testing::Message() << "tls " << way.tls << " ipv6 " << way.ipv6);
        auto client = connect(way);
        if (!client) {
            continue;
        }
        // The engine appends its query to a URL that may hold one already.
        const Reply reply = client->exchange(
            zelto_test::raw_client::get("/download?size=3000000?th=2&r=1700000000", kId));
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.complete);
        EXPECT_EQ(reply.body_bytes, 3000000u);
        EXPECT_EQ(reply.header("Content-Length"), "3000000");
        EXPECT_EQ(reply.header("zelto-Connection-ID"), std::string(kId));
        EXPECT_EQ(reply.header("zeltoServer-Identifier"), "loopback-1");
        EXPECT_EQ(reply.header("Server"), "zelto-measurement-peer");
        EXPECT_TRUE(client->closed_by_peer());  // the request said "Connection: close"

        // The count rises only for ways that were really tried. Were it raised before the skip
        // above, a host without ::1 would make recorded() wait for requests nobody sent.
        const MeasurementRequest request = recorded(++count);
        EXPECT_EQ(request.endpoint, MeasurementRequest::Endpoint::download);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/download?size=3000000?th=2&r=1700000000");
        EXPECT_EQ(request.connection_id, kId);
        EXPECT_EQ(request.status, 200);
        EXPECT_TRUE(request.reply_complete);
        EXPECT_EQ(request.reply_body_bytes, 3000000u);
        // The port ties the record to this very connection; the other fields would look the same
        // for another client that sent the same request.
        EXPECT_EQ(request.source_port, client->local_port());
        EXPECT_EQ(request.over_ipv6, way.ipv6);
        EXPECT_EQ(request.tls, way.tls);
    }
}

TEST_F(MeasurementPeerTest, EndlessDownloadRunsUntilTheClientLeaves) {
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        // The second pass finds the first one's request already recorded, so its own is number 2,
        // not 1.
        const std::size_t before = peer_->requests().size();
        auto client = connect({tls, false});
        ASSERT_TRUE(
            client->send(zelto_test::raw_client::get("/download?size=endless", kId, "keep-alive")));
        // The body has no end, so this limit is what makes the read return.
        const Reply reply = client->read_reply(20'000'000);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Length"), std::nullopt);
        // The request asked for keep-alive, but a body without a length can only be ended by
        // closing the connection, and the reply has to say so.
        EXPECT_EQ(reply.header("Connection"), "close");
        EXPECT_EQ(reply.body_bytes, 20'000'000u);
        // The close has to come before recorded(): an endless download is recorded only once the
        // client is gone, and the wait would otherwise run into its deadline.
        client->close();

        const MeasurementRequest request = recorded(before + 1);
        EXPECT_FALSE(request.reply_complete);
        // Over TLS a write is all or nothing: the one the client's close cut
        // short (at most the 4 MiB send buffer) is not counted, though part
        // of it arrived.
        const std::size_t uncounted = tls ? 4u << 20 : 0u;
        // The peer may have written more than the client read, since bytes also sit in socket
        // buffers, hence "at least". Over TLS the allowance is 4 << 20 = 4,194,304 bytes, so a
        // count of 15,805,696 still passes.
        EXPECT_GE(request.reply_body_bytes + uncounted, 20'000'000u);
    }
}

TEST_F(MeasurementPeerTest, DownloadFollowsItsParametersAndDefaults) {
    struct Case {
        std::string target;
        int status;
        std::optional<std::string> length;
    };
    peer_ = std::make_unique<MeasurementPeer>(MeasurementPeerOptions{.download_size = 12345});
    // A case without a length leaves the size of the reply open and checks the status alone. The
    // paced case moves 200,000 bytes at 5,000,000 per second, about 40 ms, so it hardly slows the
    // test.
    const std::vector<Case> cases = {
        {"/download?th=0&r=1", 200, "12345"},                   // the peer's default size
        {"/download?size=0&th=0", 200, "0"},                    // an empty body
        {"/download?status=302?th=0", 302, "0"},                // a forced status, no body
        {"/download?size=lots", 400, std::nullopt},             // not a number
        {"/download?rate=5000000&size=200000", 200, "200000"},  // paced, still whole
        {"/nowhere", 404, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto client = connect();
        const Reply reply = client->exchange(zelto_test::raw_client::get(c.target));
        EXPECT_EQ(reply.status, c.status);
        EXPECT_TRUE(reply.complete);
        if (c.length) {
            EXPECT_EQ(reply.header("Content-Length"), c.length);
            // Compares the bytes that arrived with the expected header value, so a correct
            // "Content-Length" over a short or overlong body fails as well.
            EXPECT_EQ(std::to_string(reply.body_bytes), *c.length);
        }
    }
}

TEST_F(MeasurementPeerTest, AcceptsEngineUploadsOnOneKeptConnection) {
    for (const Way way : kWays) {
        SCOPED_TRACE(testing::Message() << "tls " << way.tls << " ipv6 " << way.ipv6);
        auto client = connect(way);
        if (!client) {
            continue;
        }
        const std::size_t before = peer_->requests().size();
        const std::string boundary = "AbCdEfGhIjKlMn";
        // Three parts on one connection; the second asks to be told to go on
        // first, as some clients do.
        std::size_t sent = before;
        // The payloads cover a small part, a larger one and an empty one, whose body is only the
        // multipart frame. All three use the same client, so a body not read to its exact end
        // would spoil the request after it.
        for (const auto& [payload, extra] : std::vector<std::pair<std::uint64_t, std::string>>{
                 {2048, ""}, {600000, "Expect: 100-continue\r\n"}, {0, ""}}) {
            const std::string body = engine_body(boundary, payload);
            const Reply reply =
                client->exchange(upload("/upload?th=0&r=1700000000", boundary, body, extra));
            EXPECT_EQ(reply.status, 200) << reply.body;
            EXPECT_EQ(reply.header("zelto-Connection-ID"), std::string(kId));
            const MeasurementRequest request = recorded(++sent);
            // The peer counts the whole multipart body, prefix and suffix included, so the
            // comparison is with body.size() and not with the payload.
            EXPECT_EQ(request.body_length, body.size());
            EXPECT_EQ(request.endpoint, MeasurementRequest::Endpoint::upload);
        }
        const auto added = peer_->requests(before);
        ASSERT_EQ(added.size(), 3u);
        EXPECT_EQ(added[0].connection, added[2].connection);
        // The index counts from 0, so the third request on the connection has index 2.
        EXPECT_EQ(added[2].index_on_connection, 2u);
        // Starting right at the end of the record or well past it must both give an empty list, so
        // a reader that follows the record can ask again before anything new has come in.
        EXPECT_TRUE(peer_->requests(before + 3).empty());
        EXPECT_TRUE(peer_->requests(before + 10).empty());
    }
}

TEST_F(MeasurementPeerTest, RefusesUploadsItCannotTake) {
    peer_ = std::make_unique<MeasurementPeer>(MeasurementPeerOptions{.upload_limit = 100000});
    const std::string boundary = "AbCdEfGhIjKlMn";
    std::string bad_key = engine_body(boundary, 2048);
    // One byte is replaced and none added, so "Content-Length" still fits and only the check of
    // the chunk key can refuse this body.
    bad_key[m::upload_prefix(boundary).size() + 2] = 'X';  // "dX0000="
    struct Case {
        std::string name;
        std::string request;
        int status;
        bool keeps_connection;
    };
    // Each request breaks one rule. The 2048-byte payload is far below the peer's limit of 100000,
    // so only limit=1000 in the URL can cause the second 413.
    const std::vector<Case> cases = {
        {"above the peer's limit", upload("/upload", boundary, engine_body(boundary, 200000)), 413,
         true},
        {"above the URL's limit",
         upload("/upload?limit=1000", boundary, engine_body(boundary, 2048)), 413, true},
        {"a chunk key", upload("/upload", boundary, bad_key), 400, true},
        {"another boundary", upload("/upload", "OtherBoundary1", engine_body(boundary, 2048)), 400,
         true},
        {"no length",
         "POST /upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = connect();
        EXPECT_EQ(client->exchange(c.request).status, c.status);
        if (c.keeps_connection) {
            // The refused body was read to its end: the next part goes through.
            EXPECT_EQ(
                client->exchange(upload("/upload", boundary, engine_body(boundary, 2048))).status,
                200);
        } else {
            EXPECT_TRUE(client->closed_by_peer());
        }
    }
}

TEST_F(MeasurementPeerTest, LenientPeerTakesAnyBodyWithALength) {
    peer_ = std::make_unique<MeasurementPeer>(MeasurementPeerOptions{.check_upload_layout = false});
    auto client = connect();
    // The request has neither a "Content-Type" nor a boundary, and "hello" is no multipart body.
    // It gets 200 only because the layout check is off; the length is still given.
    const std::string request =
        "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";
    EXPECT_EQ(client->exchange(request).status, 200);
}

TEST_F(MeasurementPeerTest, LatencyAnswersAtOnceAndCloses) {
    for (const Way way : kWays) {
        SCOPED_TRACE(testing::Message() << "tls " << way.tls << " ipv6 " << way.ipv6);
        auto client = connect(way);
        if (!client) {
            continue;
        }
        const Reply reply = client->exchange(zelto_test::raw_client::get("/latency", "Lat12345"));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "pong");
        EXPECT_EQ(reply.header("zelto-Connection-ID"), "Lat12345");
        EXPECT_TRUE(client->closed_by_peer());
    }
}

TEST_F(MeasurementPeerTest, TcpinfoListsTheConnectionsThatCarriedTheIdentifier) {
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        // Both passes talk to the same peer, which keeps the figures of closed connections. With
        // one identifier for both, the second pass would also list the three connections of the
        // first.
        const std::string id = tls ? "TlsId123" : "Plain123";
        // The ports are kept as int to match the type read from the JSON, so the two sets can be
        // compared directly.
        std::set<int> ports;
        // One connection closed after its download, one still open, one cut.
        auto closed = connect({tls, false});
        ports.insert(closed->local_port());
        EXPECT_EQ(
            closed->exchange(zelto_test::raw_client::get("/download?size=1000000", id)).status,
            200);
        closed->close();
        auto open = connect({tls, false});
        ports.insert(open->local_port());
        EXPECT_EQ(open->exchange(zelto_test::raw_client::get("/latency", id, "keep-alive")).status,
                  200);
        // Another identifier on a third connection is not listed.
        auto other = connect({tls, false});
        other->exchange(zelto_test::raw_client::get("/latency", "Other123"));
        // One cut off in the middle of its download: closing with unread data
        // resets it, which leaves the server's socket without a peer address.
        auto cut = connect({tls, false});
        const std::uint16_t cut_port = cut->local_port();
        ports.insert(cut_port);
        ASSERT_TRUE(cut->send(zelto_test::raw_client::get("/download?size=endless", id)));
        EXPECT_EQ(cut->read_reply(100'000).status, 200);
        cut->close();
        // The server files the request once it noticed the reset.
        const auto filed = [&] {
            // Looks for the cut connection by its port and its incomplete reply. A bare count of
            // requests would not show that this particular one had been recorded.
            const auto all = peer_->requests();
            return std::any_of(all.begin(), all.end(), [&](const MeasurementRequest& r) {
                return r.source_port == cut_port && !r.reply_complete;
            });
        };
        // The steady clock keeps the 10 seconds independent of changes to the system time.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!filed() && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Checked once more because the loop also ends when the time is up.
        ASSERT_TRUE(filed());

        // The request for the statistics carries the identifier too, on a
        // connection of its own that is not counted.
        auto asking = connect({tls, false});
        const Reply reply = asking->exchange(zelto_test::raw_client::get("/tcpinfo", id));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type"), "application/json");
        const auto json = nlohmann::json::parse(reply.body);
        EXPECT_EQ(json["status"], "OK");
        // Three are expected: the closed, the open and the cut connection. The set below drops
        // duplicates, so only this size check would notice a connection listed twice.
        ASSERT_EQ(json["values"].size(), 3u);
        std::set<int> listed;
        for (const auto& value : json["values"]) {
            listed.insert(value["remote_port"].get<int>());
            EXPECT_GT(value["segs_out"].get<std::uint64_t>(), 0u);
            EXPECT_GT(value["segs_in"].get<std::uint64_t>(), 0u);
            // Only the type is checked for these, as zero can be a correct value: a loopback
            // transfer may well need no retransmission.
            for (const char* key : {"total_retrans", "rtt", "rttvar"}) {
                EXPECT_TRUE(value[key].is_number_unsigned()) << key;
            }
        }
        EXPECT_EQ(listed, ports);
    }
}

TEST_F(MeasurementPeerTest, TcpinfoSaysNoDataForAnUnknownIdentifier) {
    auto client = connect();
    const Reply unknown = client->exchange(zelto_test::raw_client::get("/tcpinfo", "Nobody12"));
    // Compares the whole object, so a reply with an additional "values" list, even an empty one,
    // would fail.
    EXPECT_EQ(nlohmann::json::parse(unknown.body), nlohmann::json({{"status", "NO_DATA"}}));
    auto again = connect();
    const Reply without = again->exchange(zelto_test::raw_client::get("/tcpinfo"));
    EXPECT_EQ(nlohmann::json::parse(without.body)["status"], "NO_DATA");
}

TEST_F(MeasurementPeerTest, IdentityHeadersFollowTheOptions) {
    // The request below still carries an identifier, so a missing echo can only come from the
    // option. An empty identifier has to remove its header altogether; a header with an empty
    // value would not equal nullopt.
    peer_ = std::make_unique<MeasurementPeer>(MeasurementPeerOptions{
        .server = "other-server", .identifier = "", .echo_connection_id = false});
    auto client = connect();
    const Reply reply = client->exchange(zelto_test::raw_client::get("/latency", kId));
    EXPECT_EQ(reply.header("Server"), "other-server");
    EXPECT_EQ(reply.header("zeltoServer-Identifier"), std::nullopt);
    EXPECT_EQ(reply.header("zelto-Connection-ID"), std::nullopt);
}

TEST_F(MeasurementPeerTest, UrlsNameBothSchemesAndFamilies) {
    const std::string http = "http://127.0.0.1:" + std::to_string(peer_->port());
    const std::string https = "https://127.0.0.1:" + std::to_string(peer_->port(true));
    EXPECT_NE(peer_->port(), peer_->port(true));
    EXPECT_EQ(peer_->download_url(), http + "/download");
    EXPECT_EQ(peer_->upload_url(true), https + "/upload");
    EXPECT_EQ(peer_->latency_url(), http + "/latency");
    EXPECT_EQ(peer_->tcpinfo_url(true), https + "/tcpinfo");
    if (peer_->has_ipv6()) {
        // The IPv6 origin uses the same port number as the IPv4 one, with the address in brackets
        // as URLs require.
        EXPECT_EQ(peer_->origin(true, true), "https://[::1]:" + std::to_string(peer_->port(true)));
    }

    // Switching IPv6 off in the options makes the empty URL testable on every host, including
    // those that have ::1.
    peer_ = std::make_unique<MeasurementPeer>(MeasurementPeerOptions{.ipv6 = false});
    EXPECT_FALSE(peer_->has_ipv6());
    EXPECT_EQ(peer_->download_url(false, true), "");
}

TEST_F(MeasurementPeerTest, StopEndsTransfersInProgress) {
    auto client = connect();
    ASSERT_TRUE(client->send(zelto_test::raw_client::get("/download?size=endless", kId)));
    // After this the client stops reading while the peer still has data to send, so the peer's
    // writes can block once the socket buffers are full. stop() has to end such a transfer itself.
    EXPECT_EQ(client->read_reply(1'000'000).status, 200);
    peer_->stop();  // returns although the client reads no more
    // The port number can still be asked for after stop(), but nothing listens on it. The
    // fixture's destructor then calls stop() a second time, so a repeated call must do no harm.
    EXPECT_FALSE(Client(peer_->port(), false).connected());
}

}  // namespace
