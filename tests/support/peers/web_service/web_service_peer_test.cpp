// The local web service seen from a plain HTTPS client that seals its bodies
// with the reference envelope: routing, the token check, scripted replies,
// the record of requests, the infrastructure check and both families.
#include "support/peers/web_service/web_service_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/peers/web_service/https_test_client.h"
#include "support/peers/web_service/reference_envelope.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using nlohmann::json;
using zelto_test::https_client::Answer;
using zelto_test::peers::WebServicePeer;
using zelto_test::peers::WebServicePeerOptions;
using zelto_test::peers::WebServiceReply;
namespace reference = zelto_test::reference_envelope;

// Runs a fresh local HTTPS peer for each test and checks its answers against its own record of
// what arrived. A test first sets the peer up through its scripts, defaults and switches, then
// sends requests with the fixture's helpers: post seals a JSON document and hands it to send, and
// opened turns a sealed reply back into JSON. Tests not concerned with tokens switch the token
// check off first, since otherwise a service call would need one from authenticate. Order matters
// throughout, because scripted replies are used up one by one and the request record keeps growing
// within a test.
class WebServicePeerTest : public testing::Test {
protected:
    std::string host(bool ipv6) const {
        return (ipv6 ? "[::1]:" : "127.0.0.1:") + std::to_string(peer_->port());
    }

    // Sends the body exactly as given, which is what the tests of broken envelopes, GET requests
    // and short timeouts need; post is the sealed shortcut built on it.
    Answer send(std::string_view target, std::string_view body, bool ipv6 = false,
                std::string_view method = "POST", int timeout_ms = 10000) const {
        return zelto_test::https_client::exchange(
            peer_->port(), ipv6, peer_->ca_pem_path(),
            zelto_test::https_client::request_text(target, body, host(ipv6), method), timeout_ms);
    }

    Answer post(const std::string& service, const json& body, bool ipv6 = false) const {
        return send("/ruvoV2/" + service, reference::seal(body.dump()), ipv6);
    }

    // json::parse throws on text that is not JSON, so this is for sealed replies. Tests expecting
    // a raw or empty body read answer.body or the status instead.
    static json opened(const Answer& answer) { return json::parse(reference::open(answer.body)); }

    // Uses EXPECT because ASSERT macros need a function returning void. After a wrong status the
    // code therefore runs on and tries to open the reply anyway.
    std::string authenticate() const {
        const Answer answer = post("authentication", {{"appService", "engine"}});
        EXPECT_EQ(answer.status, 200);
        return opened(answer)["Token"].get<std::string>();
    }

    // Declared first: the peer reads the key while it serves.
    zelto_test::ScopedEnv key_{"ZELTO_ENVELOPE_KEY", reference::kKeyHex};
    // Held by pointer so that a test can replace the peer with one built from other options.
    // Members are destroyed in reverse order, so the peer is gone before key_ restores the
    // environment.
    std::unique_ptr<WebServicePeer> peer_ = std::make_unique<WebServicePeer>();
};

TEST_F(WebServicePeerTest, AuthenticatesThenServesRequestsCarryingTheToken) {
    const json credentials = {{"appService", "engine"}, {"userCredential", "secret"}};
    const Answer auth = post("authentication", credentials);
    ASSERT_EQ(auth.kind, Answer::Kind::answered);
    ASSERT_EQ(auth.status, 200);
    EXPECT_EQ(auth.header("Content-Type"), "application/json");
    const json reply = opened(auth);
    const std::string token = reply["Token"].get<std::string>();
    EXPECT_GE(token.size(), 16u);
    EXPECT_EQ(reply["RemainingTime"], 3600);
    EXPECT_EQ(reply["SafetyInterval"], 300);
    EXPECT_EQ(reply["RetryInterval"], 30);
    // regex_match has to cover the whole text, so "2024-05-01 10:00:00" passes while a trailing
    // zone or fraction fails. It checks the shape, not whether the date exists.
    EXPECT_TRUE(std::regex_match(reply["DateTime"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));

    const Answer hello = post("hello", {{"platform", "desktop"}, {"token", token}});
    ASSERT_EQ(hello.status, 200);
    EXPECT_EQ(opened(hello)["ISP"]["IP"], "127.0.0.1");

    // Waits for the hello request to be in the record before taking the copy whose size is
    // checked. The two entries are the authentication and this hello, in order of arrival.
    ASSERT_TRUE(peer_->wait_for_requests("hello", 1));
    const auto recorded = peer_->requests();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].service, "authentication");
    EXPECT_EQ(recorded[0].method, "POST");
    EXPECT_EQ(recorded[0].target, "/ruvoV2/authentication");
    // The record holds the opened document, not the sealed text, so it can be compared with the
    // JSON that was sent.
    EXPECT_EQ(recorded[0].body, credentials);
    EXPECT_EQ(recorded[0].header("content-type"), "application/json");
    EXPECT_TRUE(recorded[0].envelope_error.empty());
    EXPECT_EQ(recorded[0].status, 200);
    EXPECT_FALSE(recorded[0].ipv6);
    EXPECT_EQ(peer_->requests_of("hello").at(0).body["token"], token);
}

TEST_F(WebServicePeerTest, RefusesRequestsWithoutATokenItHandedOut) {
    const std::string issued = authenticate();
    struct Case {
        const char* name;
        // Typed as json rather than a string so that one table can hold a missing token, a text
        // and the number 42.
        json token;  // null: no "token" member
        int status;
    };
    const Case cases[] = {
        {"no token", nullptr, 403},
        {"token never handed out", "forged", 403},
        {"token not a text", 42, 403},
        {"token handed out", issued, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json body = {{"platform", "desktop"}};
        // A null token leaves the member out altogether; sending "token": null would be a
        // different request.
        if (!c.token.is_null()) {
            body["token"] = c.token;
        }
        const Answer answer = post("getPoolList", body);
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 403) {
            // A refusal carries no sealed body, so passing it to opened would fail.
            EXPECT_TRUE(answer.body.empty());
        }
    }

    // Adds a token without any authentication exchange. Revoking then has to drop both kinds, the
    // issued and the seeded, and with the check switched off even an empty document is served.
    peer_->accept_token("seeded");
    EXPECT_EQ(post("hello", {{"token", "seeded"}}).status, 200);
    peer_->revoke_tokens();
    EXPECT_EQ(post("hello", {{"token", issued}}).status, 403);
    EXPECT_EQ(post("hello", {{"token", "seeded"}}).status, 403);
    peer_->set_require_token(false);
    EXPECT_EQ(post("hello", json::object()).status, 200);
}

TEST_F(WebServicePeerTest, RoutesAndOpensBeforeAnswering) {
    // With the token check off, the status of each case comes from routing, method or envelope
    // alone; otherwise the "{}" bodies would be refused for lack of a token.
    peer_->set_require_token(false);
    const std::string other_key =
        "ffeeddccbbaa99887766554433221100f0e1d2c3b4a5968778695a4b3c2d1e0f";
    struct Case {
        const char* name;
        std::string target;
        std::string method;
        std::string body;
        int status;
        std::string service;
        bool opened;
    };
    // The expected record shows how far each request got. An unknown service gets 404 although its
    // envelope is good, and its body stays unopened, so routing comes before opening. A GET on
    // hello gets 405 rather than 400 for its empty body, so the method is checked before the
    // envelope too.
    const Case cases[] = {
        {"unknown service", "/ruvoV2/noSuchService", "POST", reference::seal("{}"), 404,
         "noSuchService", false},
        {"outside the service", "/elsewhere", "POST", reference::seal("{}"), 404, "", false},
        {"not a POST", "/ruvoV2/hello", "GET", "", 405, "hello", false},
        {"no envelope", "/ruvoV2/hello", "POST", R"({"platform":"desktop"})", 400, "hello", false},
        {"another key", "/ruvoV2/hello", "POST",
         reference::seal("{}", "Zelto0123456789a", other_key.c_str()), 400, "hello", false},
        {"payload no JSON", "/ruvoV2/hello", "POST", reference::seal("{"), 400, "hello", false},
        {"query ignored", "/ruvoV2/netInfo?x=1", "POST", reference::seal("{}"), 200, "netInfo",
         true},
        {"start page", "/", "GET", "", 200, "", false},
        {"start page, not a GET", "/", "POST", "", 405, "", false},
        {"family check on the base address", "/ruvoV2/", "GET", "", 200, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = send(c.target, c.body, false, c.method);
        EXPECT_EQ(answer.status, c.status);
        // The cases run one after another on one thread, so the last entry of the record belongs
        // to the request just answered.
        const auto recorded = peer_->requests().back();
        EXPECT_EQ(recorded.service, c.service);
        EXPECT_EQ(recorded.status, c.status);
        // A null body marks a request that was not opened. The netInfo case sends "{}", which is
        // recorded as an empty object and is not null; the payload "{" does not parse, so its body
        // stays null and envelope_error is filled.
        EXPECT_EQ(recorded.body.is_null(), !c.opened);
        if (c.status == 400) {
            EXPECT_FALSE(recorded.envelope_error.empty());
        }
    }
}

TEST_F(WebServicePeerTest, ScriptedRepliesGoFirstEachOnceThenTheServiceDefault) {
    peer_->set_require_token(false);
    // Scripts for one service queue up: the first post gets 503, the second the raw text with the
    // default status 200, and the third finds the queue empty and falls back to the built-in
    // reply.
    peer_->script("saveResult", {.status = 503});
    peer_->script("saveResult", {.raw_body = "not sealed"});
    peer_->script("futureService", {.body = {{"Fresh", true}}});

    const Answer unavailable = post("saveResult", json::object());
    EXPECT_EQ(unavailable.status, 503);
    const Answer raw = post("saveResult", json::object());
    EXPECT_EQ(raw.status, 200);
    EXPECT_EQ(raw.body, "not sealed");
    EXPECT_EQ(opened(post("saveResult", json::object()))["Status"], "OK");  // built-in
    // The extra parentheses around the json value are needed because the preprocessor does not
    // treat braces as grouping and would split the macro's argument at the comma.
    EXPECT_EQ(opened(post("futureService", json::object())), (json{{"Fresh", true}}));
    EXPECT_EQ(post("futureService", json::object()).status, 404);  // its script is used up

    // Unlike a script, a default is not used up, which is why the loop asks twice and expects the
    // same reply.
    peer_->set_default("saveResult", {.body = {{"Status", "ERROR"}, {"GlobalStatus", "KO"}}});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(opened(post("saveResult", json::object()))["Status"], "ERROR");
    }
}

TEST_F(WebServicePeerTest, ATokenFromAScriptedAuthenticationIsAccepted) {
    // Starts from the default body so that the other members of the reply stay in place and just
    // the token differs. The token check stays on here, so the hello below proves that the
    // scripted token was registered.
    json reply = peer_->default_body("authentication");
    reply["Token"] = "scripted-token";
    peer_->script("authentication", {.body = reply});
    EXPECT_EQ(authenticate(), "scripted-token");
    EXPECT_EQ(post("hello", {{"token", "scripted-token"}}).status, 200);
}

TEST_F(WebServicePeerTest, DelaysAndDropsReplies) {
    peer_->set_require_token(false);
    peer_->script("hello", {.delay = std::chrono::milliseconds(50)});
    peer_->script("hello", {.drop = true});
    // Far longer than the client's 300 ms timeout below, so the client gives up first. Tearing the
    // peer down must cut this delay short, or the test would hang for ten minutes.
    peer_->script("hello", {.delay = std::chrono::minutes(10)});

    EXPECT_EQ(post("hello", json::object()).status, 200);

    const Answer dropped = post("hello", json::object());
    EXPECT_EQ(dropped.kind, Answer::Kind::closed);
    // Status 0 in the record means that no reply was sent; the request itself is still recorded.
    EXPECT_EQ(peer_->requests_of("hello").back().status, 0);

    // Recorded at once, answered only after the delay; the peer's stop ends it.
    const Answer waiting = send("/ruvoV2/hello", reference::seal("{}"), false, "POST", 300);
    EXPECT_EQ(waiting.kind, Answer::Kind::timed_out);
    // The count covers the whole test: the delayed hello, the dropped one and the one still
    // waiting make three.
    EXPECT_TRUE(peer_->wait_for_requests("hello", 3));
}

TEST_F(WebServicePeerTest, AnswersTheInfraCheckInPlainJson) {
    // This check travels as a plain GET with no envelope and no token. It answers 404 until a
    // reply is set, and its body is parsed directly instead of through opened.
    const auto check = [&] { return send("/check.json", "", false, "GET"); };
    EXPECT_EQ(check().status, 404);

    const json status = {{"alive", false}, {"messages", {{"en", "Maintenance until noon"}}}};
    peer_->set_infra_check({.body = status});
    const Answer answer = check();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json::parse(answer.body), status);

    // Both calls count, the 404 before the reply was set as well as the 200 after it. The wait for
    // a third request must run out, so it gets 10 ms to keep the test short.
    EXPECT_TRUE(peer_->wait_for_requests(WebServicePeer::kInfraCheck, 2));
    EXPECT_EQ(peer_->requests_of("check.json").size(), 2u);
    EXPECT_FALSE(peer_->wait_for_requests("check.json", 3, std::chrono::milliseconds(10)));
}

TEST_F(WebServicePeerTest, GivesEachConcurrentSaveResultItsOwnIncreasingId) {
    peer_->set_require_token(false);
    constexpr int kClients = 6;
    constexpr int kEach = 3;
    // Sized before the threads start, and each thread appends to its own inner vector, so no lock
    // is needed. Resizing the outer vector while they run would break that.
    std::vector<std::vector<std::uint64_t>> ids(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value because the loop goes on changing i while the threads
        // run.
        clients.emplace_back([&, i] {
            for (int n = 0; n < kEach; ++n) {
                const Answer answer = post("saveResult", {{"type", "speed"}});
                // Skipping other statuses keeps opened from throwing on an unsealed body, which
                // inside a thread would end the whole process. A skipped reply still shows up as a
                // missing id in the size check.
                if (answer.status == 200) {
                    ids[i].push_back(opened(answer)["ResultId"].get<std::uint64_t>());
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    std::set<std::uint64_t> all;
    for (const auto& mine : ids) {
        // A client waits for each answer before its next post, so its own ids must rise even
        // though the clients interleave. Two equal neighbours would pass here, but the set's size
        // below catches them.
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
        all.insert(mine.begin(), mine.end());
    }
    // 6 clients with 3 posts each give 18 distinct ids. With the lowest 1 and the highest 18,
    // there can be no gap and no duplicate.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kClients * kEach));
    EXPECT_EQ(*all.begin(), 1u);
    EXPECT_EQ(*all.rbegin(), static_cast<std::uint64_t>(kClients * kEach));
}

// A result repeated after a crash is answered as accepted with the id it got
// the first time and stored once; documents differing in run id or start
// time are different results.
TEST_F(WebServicePeerTest, ARepeatedResultIsAcceptedAgainButStoredOnce) {
    peer_->set_require_token(false);
    const json first = {{"scenarioRunId", "run-a"}, {"startDateTimeUTC", "2024-05-01 10:00:00"}};
    const json later = {{"scenarioRunId", "run-a"}, {"startDateTimeUTC", "2024-05-01 10:00:09"}};
    const json other = {{"scenarioRunId", "run-b"}, {"startDateTimeUTC", "2024-05-01 10:00:00"}};
    peer_->script("saveResult", {.status = 503});

    EXPECT_EQ(post("saveResult", first).status, 503);  // not accepted: not counted
    // Posts a document that must be accepted and returns the id it was given, so the repeat can be
    // compared with the first delivery.
    const auto id_of = [&](const json& document) {
        const json reply = opened(post("saveResult", document));
        EXPECT_EQ(reply["Status"], "OK");
        return reply["ResultId"].get<std::uint64_t>();
    };
    const std::uint64_t id = id_of(first);
    EXPECT_EQ(id_of(first), id);
    EXPECT_NE(id_of(later), id);
    EXPECT_NE(id_of(other), id);
    EXPECT_EQ(opened(post("saveResult", {{"type", "speed"}}))["Status"], "OK");  // no identity

    const auto stored = peer_->accepted_results();
    // Three documents are stored from five accepted posts: the repeat of first shares its entry,
    // and the one without run id and start time is answered but not kept.
    ASSERT_EQ(stored.size(), 3u);
    // The key is the run id, a space and the start time. Two deliveries come from the two id_of
    // calls; the attempt answered with 503 is not among them.
    EXPECT_EQ(stored.at("run-a 2024-05-01 10:00:00").deliveries, 2u);
    EXPECT_EQ(stored.at("run-a 2024-05-01 10:00:00").result_id, id);
    EXPECT_EQ(stored.at("run-a 2024-05-01 10:00:09").deliveries, 1u);
    EXPECT_EQ(stored.at("run-b 2024-05-01 10:00:00").deliveries, 1u);
}

TEST_F(WebServicePeerTest, PointsGetServersAtTheMeasurementServers) {
    peer_->set_require_token(false);
    // Before any list is set, the reply holds one entry whose address lies on the peer itself, so
    // its URL starts with this peer's own port.
    const json placeholder = opened(post("getServers", {{"poolId", 3}}))["ServerList"];
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_TRUE(placeholder[0]["DownloadURL"].get<std::string>().starts_with(
        "https://127.0.0.1:" + std::to_string(peer_->port()) + "/"));

    const json servers = json::array({{{"Id", 7}, {"Name", "measurement"}}});
    peer_->set_measurement_servers(servers);
    const json reply = opened(post("getServers", {{"poolId", 3}}));
    EXPECT_EQ(reply["ServerList"], servers);
    EXPECT_EQ(reply["Pool"]["Id"], 3);
}

// The servers are those of the test mode the engine asks for; a request
// asking for none gets the port the test chose.
TEST_F(WebServicePeerTest, PointsGetServersAtALocalMeasurementPeer) {
    peer_->set_require_token(false);
    const zelto_test::peers::MeasurementPeer measurement;
    struct Case {
        bool tls;                      // as set
        std::optional<json> testMode;  // as asked
        bool expect_tls;
    };
    // A mode of "http" or "https" overrides the port the test set: set to plain but asked for
    // "https" gives the TLS addresses. The other values, "wss" and the number 1, end at the port
    // that was set.
    for (const Case& c :
         {Case{false, std::nullopt, false}, Case{true, std::nullopt, true},
          Case{false, "https", true}, Case{true, "http", false}, Case{false, "http", false},
          Case{true, "https", true}, Case{true, "wss", true}, Case{false, 1, false}}) {
        SCOPED_TRACE(std::string(c.tls ? "set https" : "set http") + ", asked " +
                     (c.testMode ? c.testMode->dump() : "nothing"));
        peer_->set_measurement_servers(measurement, c.tls, true);
        json request = json::object();
        if (c.testMode) {
            request["testMode"] = *c.testMode;
        }
        const json servers = opened(post("getServers", request))["ServerList"];
        // The third argument above asks for IPv6 as well, so a second entry appears if the
        // measurement peer has that family. Its place is fixed: index 0 is IPv4 and index 1 is
        // IPv6.
        ASSERT_EQ(servers.size(), measurement.has_ipv6() ? 2u : 1u);
        for (std::size_t i = 0; i < servers.size(); ++i) {
            const bool ipv6 = i == 1;
            EXPECT_EQ(servers[i]["DownloadURL"], measurement.download_url(c.expect_tls, ipv6));
            EXPECT_EQ(servers[i]["UploadURL"], measurement.upload_url(c.expect_tls, ipv6));
            EXPECT_EQ(servers[i]["LatencyURL"], measurement.latency_url(c.expect_tls, ipv6));
            EXPECT_EQ(servers[i]["IPVersion"], ipv6 ? 6 : 4);
        }
    }
    // Called without the optional arguments, the list shrinks to one entry, even where IPv6 is
    // available.
    peer_->set_measurement_servers(measurement);
    EXPECT_EQ(opened(post("getServers", json::object()))["ServerList"].size(), 1u);

    // A list set as such serves every test mode, until one gets its own.
    const json scripted = json::array({{{"Id", 7}}});
    peer_->set_measurement_servers(scripted);
    EXPECT_EQ(opened(post("getServers", {{"testMode", "https"}}))["ServerList"], scripted);
    const json secure = json::array({{{"Id", 8}}});
    // A list for one mode takes precedence over the general one for that mode alone; "http" still
    // gets the general list.
    peer_->set_test_mode_servers("https", secure);
    EXPECT_EQ(opened(post("getServers", {{"testMode", "https"}}))["ServerList"], secure);
    EXPECT_EQ(opened(post("getServers", {{"testMode", "http"}}))["ServerList"], scripted);
}

// What a browser warming up loads: the page at "/", over a chain that holds
// the test CA (a browser trusts it only by the key of a certificate it was
// sent).
TEST_F(WebServicePeerTest, ServesItsStartPageOverAChainHoldingTheCa) {
    const Answer page = send("/?warm=1", "", false, "GET");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page.body, WebServicePeer::kStartPage);
    // The query does not affect which page is served, but the record keeps the target as it was
    // sent.
    EXPECT_EQ(peer_->requests().back().target, "/?warm=1");

    const int fd = zelto_test::peers::connect_to_loopback(peer_->port(), false, 10000);
    ASSERT_GE(fd, 0);
    {
        // The inner scope ends the TLS session before the descriptor under it is closed.
        const auto tls = zelto_test::peers::start_tls_client(fd, false, peer_->ca_pem_path());
        ASSERT_TRUE(tls.connected);
        // On the client side OpenSSL includes the server's own certificate in this chain, so 2
        // means that one plus the CA. The pointer is borrowed from the session and must not be
        // freed.
        STACK_OF(X509)* chain = SSL_get_peer_cert_chain(tls.ssl.get());
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(sk_X509_num(chain), 2);
    }
    ::close(fd);
}

TEST_F(WebServicePeerTest, PointsGetBrowseConfigAtThePagesItIsGiven) {
    peer_->set_require_token(false);
    const json untouched = opened(post("getBrowseConfig", json::object()))["BrowseConfig"];
    EXPECT_EQ(
        untouched["URLs"],
        (json{{{"Id", 1}, {"Url", "https://127.0.0.1:" + std::to_string(peer_->port()) + "/"}}}));

    // Reads the current settings, changes one field and writes them back, so the other limits keep
    // their values.
    zelto_test::peers::web_service::BrowseSettings settings = peer_->browse_config();
    settings.page_timeout = 1200;
    peer_->set_browse_config(settings);
    const zelto_test::peers::PagesPeer pages;
    peer_->set_browse_pages(pages);
    const json config = opened(post("getBrowseConfig", json::object()))["BrowseConfig"];
    EXPECT_EQ(config["PageTimeout"], 1200);  // the pages keep the time limits
    EXPECT_EQ(config["URLs"], (json{{{"Id", 1}, {"Url", pages.url("/page.html", true)}},
                                    {{"Id", 2}, {"Url", pages.url("/page.html")}}}));
}

TEST_F(WebServicePeerTest, PointsTheStreamingTestAtTheStreamsPeerItIsGiven) {
    peer_->set_require_token(false);
    // Declared before the streams peer that is given its path, so the folder outlives that peer.
    const zelto_test::ScratchFolder media;
    const zelto_test::peers::StreamsPeer streams({media.path().string(), nullptr});
    peer_->set_stream_media(streams);
    auto settings = peer_->stream_config();
    // This choice is what makes the video URL the injection page and the fetch mode "browser" in
    // the reply below.
    settings.path = zelto_test::peers::web_service::StreamPath::page_injection;
    peer_->set_stream_config(settings);

    const json video = opened(post("getStreamConfig", json::object()))["StreamConfig"]["Video"];
    EXPECT_EQ(video["URL"], streams.url("/injection.html"));
    EXPECT_EQ(video["StreamFetchMode"], "browser");
    const json listed = opened(post("getStreams", {{"pageBody", "cGFnZQ=="}}));
    EXPECT_EQ(listed["AStream360p"]["URL"], streams.url("/clip_360.mp4", true));
    EXPECT_EQ(listed["DashManifestURL"], streams.url("/dash/manifest.mpd", true));
    // What the engine sent stays in the record.
    EXPECT_EQ(peer_->requests_of("getStreams").front().body["pageBody"], "cGFnZQ==");
}

TEST_F(WebServicePeerTest, AnswersEachFamilyWithItsOwnAddress) {
    EXPECT_EQ(peer_->base_url(), "https://127.0.0.1:" + std::to_string(peer_->port()) + "/ruvoV2");
    EXPECT_EQ(peer_->infra_check_url(),
              "https://127.0.0.1:" + std::to_string(peer_->port()) + "/check.json");
    EXPECT_TRUE(std::filesystem::exists(peer_->ca_pem_path()));
    peer_->set_require_token(false);
    // The IPv4 half runs before the skip, so a host without IPv6 loopback still checks it.
    const json v4 = opened(post("netInfo", json::object()));
    EXPECT_EQ(v4["ISP"]["IP"], "127.0.0.1");
    EXPECT_EQ(v4["ISP"]["IPVersion"], 4);
    if (!peer_->has_ipv6()) {
        GTEST_SKIP() << "no IPv6 loopback on this host";
    }
    EXPECT_EQ(peer_->base_url(true), "https://[::1]:" + std::to_string(peer_->port()) + "/ruvoV2");
    const json v6 = opened(post("netInfo", json::object(), true));
    EXPECT_EQ(v6["ISP"]["IP"], "::1");
    EXPECT_EQ(v6["ISP"]["IPVersion"], 6);
    EXPECT_TRUE(peer_->requests_of("netInfo").back().ipv6);
}

TEST_F(WebServicePeerTest, WithoutIpv6DropsWhatComesOverIt) {
    // The new peer is built before the old one is destroyed, so both exist for a moment. Later
    // helper calls reach the new one through peer_.
    peer_ = std::make_unique<WebServicePeer>(WebServicePeerOptions{.ipv6 = false});
    EXPECT_FALSE(peer_->has_ipv6());
    EXPECT_EQ(peer_->base_url(true), "");
    authenticate();
    const Answer over_ipv6 = post("authentication", json::object(), true);
    // A failed connection means the host has no IPv6 loopback, so there is nothing to test. Where
    // it exists, the connection must be made and then closed without a reply, leaving a record
    // with status 0 and the IPv6 mark.
    if (over_ipv6.kind == Answer::Kind::failed) {
        GTEST_SKIP() << "no IPv6 loopback on this host";
    }
    EXPECT_EQ(over_ipv6.kind, Answer::Kind::closed);
    EXPECT_EQ(peer_->requests().back().status, 0);
    EXPECT_TRUE(peer_->requests().back().ipv6);
}

}  // namespace
