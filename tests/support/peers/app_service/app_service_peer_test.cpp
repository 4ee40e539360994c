// The program's web service: its envelope (strict member order), its seven
// services with their built-in replies, the token check, one reply to both
// callers for authentication and hello, the pass-through of the engine's own
// requests, the installer and the connectivity listener.
#include "support/peers/app_service/app_service_peer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "support/peers/web_service/envelope.h"
#include "support/peers/web_service/https_test_client.h"

namespace {

using nlohmann::json;
using zelto_test::peers::AppServicePeer;
namespace app_envelope = zelto_test::peers::app_envelope;
namespace ws = zelto_test::peers::web_service;
namespace https = zelto_test::https_client;

// Sends `body` by POST over IPv4 loopback, with the peer's own CA file. The tests use it for both
// callers: a body from app_envelope::seal speaks for the program, one from ws::seal for the
// engine, on the same "/ruvoV2/" paths.
https::Answer post(const AppServicePeer& peer, const std::string& service,
                   const std::string& body) {
    return https::exchange(peer.port(), false, peer.ca_pem_path(),
                           https::request_text("/ruvoV2/" + service, body, "127.0.0.1"));
}

// A body that does not open gives a null value, so a later comparison such as opened(x)["Error"]
// fails as an expectation instead of throwing. Plaintext that opens but is not JSON still throws
// from json::parse.
json opened(const https::Answer& answer) {
    const auto plain = app_envelope::open(answer.body);
    return plain ? json::parse(*plain) : json();
}

// Computes the digest independently of the peer, as lower-case hex. EVP_Digest sets `length` to 32
// for SHA-256, although the array has room for the largest digest, so the loop stops at `length`
// and gives 64 digits.
std::string sha256Hex(const std::string& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits and the terminating zero that snprintf writes. The width in "%02x" keeps
        // leading zeros: byte 10 becomes "0a", not "a".
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// True as soon as the TCP connection is established; nothing is sent or read. That is enough to
// tell a listening port from a closed one, even when the listener drops the connection straight
// away.
bool connects(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

TEST(AppEnvelope, SealsInTheProgramsOrderAndOpensOnlyThatOrder) {
    const std::string sealed = app_envelope::seal(R"({"a":1})");
    // Pins the start of the text itself, since parsing it as JSON would lose the member order that
    // the envelope prescribes.
    EXPECT_TRUE(sealed.starts_with("{\"keyId\":40,\"data\":\"")) << sealed;
    ASSERT_TRUE(app_envelope::open(sealed).has_value());
    EXPECT_EQ(*app_envelope::open(sealed), R"({"a":1})");

    // The engine's order, white space, or another key id are refused.
    const auto key = ws::envelope_key();
    ASSERT_TRUE(key.has_value());
    const std::string engineOrder = ws::seal(R"({"a":1})", *key).value();
    // Takes "data" and "iv" from a real sealing, so the bodies built by hand below differ from an
    // acceptable one only in layout or key id. A refusal then cannot be blamed on broken
    // ciphertext.
    const json members = json::parse(engineOrder);
    const std::string data = members["data"];
    const std::string iv = members["iv"];
    // Four near misses: the engine's sealing untouched, a space after the first colon, key id 41
    // instead of 40, and "iv" placed before "data".
    for (const std::string& body :
         {engineOrder, "{\"keyId\": 40,\"data\":\"" + data + "\",\"iv\":\"" + iv + "\"}",
          "{\"keyId\":41,\"data\":\"" + data + "\",\"iv\":\"" + iv + "\"}",
          "{\"keyId\":40,\"iv\":\"" + iv + "\",\"data\":\"" + data + "\"}"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(app_envelope::open(body).has_value());
    }
}

TEST(AppServicePeer, AnswersTheFiveProgramServicesWithTheirBuiltInReplies) {
    AppServicePeer peer;
    for (const char* service :
         {"getAppConfig", "reversegeocode", "register", "openTicket", "synchronizeHistory"}) {
        SCOPED_TRACE(service);
        // These services need a token text, but "t" was never handed out by the engine's web
        // service and still passes: presence is what counts here.
        const auto answer = post(peer, service, app_envelope::seal(R"({"token":"t"})"));
        ASSERT_EQ(answer.status, 200);
        // Asks the same peer for the expected reply, because getAppConfig names that peer's own
        // installer URL and checksum.
        EXPECT_EQ(opened(answer), peer.built_in_reply(service));
    }
    const json config = peer.built_in_reply("getAppConfig");
    EXPECT_EQ(config["NewApp"]["FileURL"], peer.installer_url());
    // Hashes the bytes the peer holds now, so a checksum that did not follow the installer would
    // show up here.
    EXPECT_EQ(config["NewApp"]["FileURLChecksum"], sha256Hex(peer.installer_bytes()));
    EXPECT_EQ(config["NewApp"]["FileURLChecksumType"], "SHA256");
    // One record for each posted service. The calls to built_in_reply are made directly on the
    // object and leave no record.
    EXPECT_EQ(peer.requests().size(), 5u);
}

TEST(AppServicePeer, RefusesWhatACorrectProgramWouldNotSend) {
    AppServicePeer peer;
    struct Case {
        const char* what;
        std::string service;
        std::string body;
        int status;
    };
    // Each case passes the checks before the one it targets. The unknown service has a good
    // envelope and a token, so only its name can cause the 404; the disordered envelope fails
    // before a token could be looked for. An empty token is refused like a missing one.
    const Case cases[] = {
        {"unknown service", "saveResultX", app_envelope::seal(R"({"token":"t"})"), 404},
        {"envelope out of order", "register",
         "{\"keyId\":40,\"iv\":\"abcdefghijklmnop\",\"data\":\"\"}", 400},
        {"no token", "register", app_envelope::seal(R"({"username":"u"})"), 403},
        {"empty token", "register", app_envelope::seal(R"({"token":""})"), 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post(peer, c.service, c.body).status, c.status);
    }
    const auto recorded = peer.requests();
    // Refused requests are recorded too, in the order of the cases. Entry 1 is the envelope that
    // did not open and carries the reason; entry 2 lacked only its token, so its body was opened
    // and "username" can be read.
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_FALSE(recorded[1].envelope_error.empty());
    EXPECT_EQ(recorded[2].body["username"], "u");
}

TEST(AppServicePeer, OneAuthenticationAndHelloReplyServesBothCallers) {
    AppServicePeer peer;
    // Sent without a token, which is allowed for this service alone, as it is the one that hands
    // the token out.
    const auto authentication = post(peer, "authentication", app_envelope::seal(R"({"uuid":"u"})"));
    ASSERT_EQ(authentication.status, 200);
    const json reply = opened(authentication);
    ASSERT_TRUE(reply["Token"].is_string());
    for (const char* member : {"RemainingTime", "SafetyInterval", "RetryInterval", "DateTime"}) {
        EXPECT_TRUE(reply.contains(member)) << member;
    }
    // The engine's service handed the token out: a hello carrying it passes.
    const std::string token = reply["Token"];
    const auto hello = post(peer, "hello", app_envelope::seal(json{{"token", token}}.dump()));
    ASSERT_EQ(hello.status, 200);
    EXPECT_TRUE(opened(hello).contains("User"));
    // Shows that the program's hello was answered by the engine's web service, which recorded it,
    // and not by a reply built into this peer.
    EXPECT_EQ(peer.web_service().requests_of("hello").size(), 1u);

    // A hello scripted on the engine's service reaches the program too.
    zelto_test::peers::WebServiceReply scripted;
    // The ids are deliberately unsorted: the program must get the list in the order it was
    // scripted.
    scripted.body = {{"DeleteFromHistory", {3, 1, 2}}};
    peer.web_service().script("hello", scripted);
    const auto second = post(peer, "hello", app_envelope::seal(json{{"token", token}}.dump()));
    EXPECT_EQ(opened(second)["DeleteFromHistory"], json::array({3, 1, 2}));
}

TEST(AppServicePeer, PassesTheEnginesOwnRequestsToItsWebService) {
    AppServicePeer peer;
    const auto key = ws::envelope_key();
    ASSERT_TRUE(key.has_value());
    // The path is one the program uses as well. The engine's member order in the envelope is what
    // sets this request apart from the program's.
    const auto answer =
        post(peer, "authentication", ws::seal(R"({"uuid":"engine"})", *key).value());
    ASSERT_EQ(answer.status, 200);
    // Sealed the engine's way, read with the engine's envelope.
    const auto plain = ws::open(answer.body, *key);
    ASSERT_TRUE(plain.has_value()) << answer.body;
    EXPECT_TRUE(json::parse(*plain).contains("Token"));
    // requests() holds the program's requests only, so a passed-on request must appear in
    // web_service() and nowhere else.
    EXPECT_TRUE(peer.requests().empty());
    ASSERT_EQ(peer.web_service().requests_of("authentication").size(), 1u);
    EXPECT_EQ(peer.web_service().requests_of("authentication")[0].body["uuid"], "engine");
}

// The synchronisation brings back what the engine's side stored and the
// program's history lacks (a result delivered while the program was killed
// came back through nothing else); deleted results stay deleted.
TEST(AppServicePeer, SynchronizeHistoryListsTheStoredResultsTheProgramLacks) {
    // The option goes to the engine's web service, so the documents saved below need no token. The
    // check on the program's side stays on, which is why the sync requests carry "t".
    AppServicePeer peer({.require_token = false});
    const auto key = ws::envelope_key();
    ASSERT_TRUE(key.has_value());
    // Delivers a result as the engine does and returns the id it was stored under, the same id the
    // program's "ids" refer to. An answer that does not open throws at value() and ends the test.
    const auto save = [&](const json& document) {
        const auto answer = post(peer, "saveResult", ws::seal(document.dump(), *key).value());
        EXPECT_EQ(answer.status, 200);
        return json::parse(ws::open(answer.body, *key).value())["ResultId"].get<std::uint64_t>();
    };
    const json speed = {{"type", "speed"},
                        {"scenarioRunId", "run-a"},
                        {"startDateTimeUTC", "2024-05-01 10:00:00"},
                        {"appVersion", "2.15.12"},
                        {"ip", "192.0.2.7"},
                        {"networkType", "ethernet"},
                        {"speedResult",
                         {{"downloadSpeedAvg", 91000.5},
                          {"downloadSpeedMax", 99000},
                          {"uploadSpeedAvg", 41000},
                          {"latencyAvg", 12.5}}}};
    // Leaves out version, address and network, and nests its figures under "browseResult", so the
    // second record is built from different members than the first.
    const json browse = {
        {"type", "browse"},
        {"scenarioRunId", "run-b"},
        {"startDateTimeUTC", "2024-05-01 11:00:00"},
        {"browseResult",
         {{"performanceRateAvg", 80},
          {"browsedURLs",
           {{{"url", "https://a.test/"}, {"performanceRate", 80}, {"timeElapsed", 900}}}}}}};
    const std::uint64_t first = save(speed);
    const std::uint64_t second = save(browse);
    EXPECT_EQ(save(speed), first);  // delivered again: stored once

    // Plays the program's side: `ids` are the results it already has for "sync", or those to
    // forget for "delete". Both actions answer with a "MissingResults" list.
    const auto sync = [&](const char* action, const json& ids) {
        const json request = {{"token", "t"}, {"action", action}, {"ids", ids}};
        const auto answer = post(peer, "synchronizeHistory", app_envelope::seal(request.dump()));
        EXPECT_EQ(answer.status, 200);
        return opened(answer)["MissingResults"];
    };
    // With no ids the program claims an empty history, so both stored results are missing. They
    // come sorted by id, which lets the checks below use fixed positions.
    const json all = sync("sync", json::array());
    ASSERT_EQ(all.size(), 2u);
    // Compares the whole record, so a surplus member fails as well. The speed document gives no
    // upload maximum, and the record accordingly has no upload peak, neither null nor zero. Names
    // change on the way: "downloadSpeedMax" 99000 becomes "DownloadPeak".
    EXPECT_EQ(all[0], (json{{"Id", first},
                            {"Key", "result-" + std::to_string(first)},
                            {"Score", 5000},
                            {"Type", "speed"},
                            {"DateTimeUtc", "2024-05-01 10:00:00"},
                            {"AppVersion", "2.15.12"},
                            {"IpAddress", "192.0.2.7"},
                            {"NetworkType", "ethernet"},
                            {"DownloadAvg", 91000.5},
                            {"DownloadPeak", 99000},
                            {"UploadAvg", 41000},
                            {"LatencyAvg", 12.5}}));
    EXPECT_EQ(all[1]["Type"], "browse");
    EXPECT_EQ(all[1]["BrowsePRAvg"], 80);
    // The page's "timeElapsed" of 900 comes back as "loadingTime"; its address and rate keep their
    // names.
    EXPECT_EQ(all[1]["BrowsedUrls"],
              (json::array(
                  {{{"url", "https://a.test/"}, {"performanceRate", 80}, {"loadingTime", 900}}})));

    // Naming the first id leaves only the second to bring back.
    const json lacking = sync("sync", json::array({first}));
    ASSERT_EQ(lacking.size(), 1u);
    EXPECT_EQ(lacking[0]["Id"], second);
    EXPECT_TRUE(sync("delete", json::array({second})).empty());
    // The program again names nothing, yet the deleted second result must not return: the peer
    // remembers the deletion itself and does not rely on the ids sent.
    const json left = sync("sync", json::array());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["Id"], first);
}

TEST(AppServicePeer, ScriptsAndDefaultsComeBeforeTheBuiltInReply) {
    AppServicePeer peer;
    // The default is set before the script to show that the order of these calls does not matter.
    // The scripted 500 goes out first and is used up, so the second request falls through to the
    // default "taken".
    peer.set_default("register", {.body = {{"Status", "KO"}, {"Error", "taken"}}});
    peer.script("register", {.status = 500});
    const std::string body = app_envelope::seal(R"({"token":"t"})");
    EXPECT_EQ(post(peer, "register", body).status, 500);
    const auto second = post(peer, "register", body);
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(opened(second)["Error"], "taken");
}

// As zelto_app_service_peer runs: the device starts signed out, a user
// registers once and logs in with the name or e-mail and the password.
TEST(AppServicePeer, KeptAccountsRegisterOnceAndNameAUserOnlyForItsCredential) {
    AppServicePeer peer;
    peer.set_user_accounts(true);
    // Two separate checks are turned off: this one covers the program's requests, the next one the
    // engine's web service, which still answers each hello behind this peer.
    peer.set_require_token(false);
    peer.web_service().set_require_token(false);
    const auto call = [&peer](const char* service, const json& body) {
        const auto answer = post(peer, service, app_envelope::seal(body.dump()));
        EXPECT_EQ(answer.status, 200) << service;
        return opened(answer);
    };
    // Builds a complete form, so that each refused case below can spoil one thing and leave the
    // rest acceptable.
    const auto registration = [](const char* name, const char* email, const char* password,
                                 const char* confirmation) {
        return json{{"username", name},           {"email", email},
                    {"password", password},       {"passwordVerify", confirmation},
                    {"timezone", "Europe/Paris"}, {"stayInformed", true}};
    };
    // Nobody has registered and no identity is sent, so the hello names the blank user.
    EXPECT_EQ(call("hello", json::object())["User"]["Name"], "");

    // The mixed case in the e-mail serves the later checks: it must match in other spellings and
    // come back as typed here.
    EXPECT_EQ(call("register", registration("ann", "Ann@Example.org", "Abcdefg1", "Abcdefg1")),
              (json{{"Status", "OK"}, {"Error", ""}}));
    const struct {
        const char* what;
        json request;
        const char* error;
    } refused[] = {
        {"no name", registration("", "b@example.org", "pw", "pw"), "bad_username"},
        {"name taken", registration("ANN", "b@example.org", "pw", "pw"), "duplicate_username"},
        {"no @", registration("bob", "example.org", "pw", "pw"), "bad_email"},
        {"e-mail taken", registration("bob", "ann@example.ORG", "pw", "pw"), "duplicate_email"},
        {"no password", registration("bob", "b@example.org", "", ""), "bad_password"},
        {"confirmation", registration("bob", "b@example.org", "pw", "pW"), "mismatching_passwords"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        const json reply = call("register", r.request);
        EXPECT_EQ(reply["Status"], "KO");
        EXPECT_EQ(reply["Error"], r.error);
    }

    // The e-mail is found in lower case, but a password differing in one capital is refused. "bob"
    // with "pw" was sent in refused registrations only, so a blank name here proves that a refusal
    // keeps no user.
    const struct {
        const char* identity;
        const char* credential;
        const char* name;
    } logins[] = {
        {"ann", "Abcdefg1", "ann"},
        {"ann@example.org", "Abcdefg1", "ann"},
        {"ann", "abcdefg1", ""},
        {"bob", "pw", ""},
        {"", "", ""},
    };
    for (const auto& l : logins) {
        SCOPED_TRACE(std::string(l.identity) + "/" + l.credential);
        const json hello =
            call("hello", {{"userIdentity", l.identity}, {"userCredential", l.credential}});
        EXPECT_EQ(hello["User"]["Name"], l.name);
        // The rest of the engine's reply stays.
        EXPECT_TRUE(hello.contains("ISP"));
        // Also holds for the refused logins: a blank user still has its counters, since those of
        // the device do not depend on who is signed in.
        EXPECT_TRUE(hello["User"].contains("Stats"));
    }
    // The first registered user has ID 1, while 0 belongs to the blank user. "StayInformed" is the
    // choice sent with the registration.
    const json ann = call("hello", {{"userIdentity", "ann"}, {"userCredential", "Abcdefg1"}});
    EXPECT_EQ(ann["User"]["ID"], 1);
    EXPECT_EQ(ann["User"]["Email"], "Ann@Example.org");
    EXPECT_EQ(ann["User"]["StayInformed"], true);
}

// The counters of a hello are the account's and the device's own, from the
// results stored: a device's tests before its user registered stay the
// device's, a result sent twice counts once.
TEST(AppServicePeer, KeptAccountsCountTheStoredResultsOfTheUserAndTheDevice) {
    AppServicePeer peer;
    peer.set_user_accounts(true);
    peer.set_require_token(false);
    peer.web_service().set_require_token(false);
    const auto key = ws::envelope_key();
    ASSERT_TRUE(key.has_value());
    int run = 0;
    // Stores one result under a device id and a login, both possibly empty. `run` becomes the
    // scenarioRunId and makes each document distinct; `again` keeps the last number, so with the
    // same other arguments the very same document is delivered twice.
    const auto save = [&](const char* type, const char* uuid, const char* identity,
                          const char* credential, bool again = false) {
        run += again ? 0 : 1;
        const json document = {{"type", type},
                               {"scenarioRunId", run},
                               {"startDateTimeUTC", "2026-12-19T06:00:00Z"},
                               {"uuid", uuid},
                               {"userIdentity", identity},
                               {"userCredential", credential}};
        EXPECT_EQ(post(peer, "saveResult", ws::seal(document.dump(), *key).value()).status, 200);
    };
    // Three different speed results from this device with nobody signed in; together with the
    // browse result below they belong to the device alone.
    for (int i = 0; i < 3; ++i) {
        save("speed", "here", "", "");
    }
    save("speed", "here", "", "", true);  // the last one repeated
    save("browse", "here", "", "");
    // Registers only after those results were stored, so they must not move to the new account.
    ASSERT_EQ(post(peer, "register",
                   app_envelope::seal(json{{"username", "ann"},
                                           {"email", "ann@example.org"},
                                           {"password", "Abcdefg1"},
                                           {"passwordVerify", "Abcdefg1"}}
                                          .dump()))
                  .status,
              200);
    // The first result counts for both ann and this device. The second counts for ann only: it
    // names her by e-mail in another case and comes from another device. The third has a wrong
    // password and another device, so it reaches neither set of counters.
    save("full", "here", "ann", "Abcdefg1");
    save("streaming", "elsewhere", "Ann@Example.org", "Abcdefg1");
    save("speed", "elsewhere", "ann", "wrong");

    // Always asks as the device "here", so only the login varies between the calls.
    const auto stats = [&](const char* identity, const char* credential) {
        const auto answer =
            post(peer, "hello",
                 app_envelope::seal(json{
                     {"uuid", "here"}, {"userIdentity", identity}, {"userCredential", credential}}
                                        .dump()));
        EXPECT_EQ(answer.status, 200);
        return opened(answer)["User"]["Stats"];
    };
    const json ann = stats("ann", "Abcdefg1");
    // ann has the full and the streaming result, 1 + 1 = 2. The device has three speed, one browse
    // and one full result, 3 + 1 + 1 = 5; counting the repeated delivery would give 6.
    const std::pair<const char*, int> expected[] = {{"Tests", 2},
                                                    {"TestsFull", 1},
                                                    {"TestsSpeed", 0},
                                                    {"TestsBrowse", 0},
                                                    {"TestsStream", 1},
                                                    {"TestsOnDevice", 5},
                                                    {"TestsOnDeviceFull", 1},
                                                    {"TestsOnDeviceSpeed", 3},
                                                    {"TestsOnDeviceBrowse", 1},
                                                    {"TestsOnDeviceStream", 0}};
    for (const auto& [counter, count] : expected) {
        EXPECT_EQ(ann[counter], count) << counter;
    }
    // Signing out empties the user's counters, but the device keeps all five, including the full
    // test saved under ann's login.
    const json signedOut = stats("", "");
    EXPECT_EQ(signedOut["Tests"], 0);
    EXPECT_EQ(signedOut["TestsOnDevice"], 5);
}

TEST(AppServicePeer, ServesTheInstallerAndTheConnectivityHost) {
    AppServicePeer peer;
    // Replaces the initial script, so the download below proves that the current bytes are served.
    peer.set_installer("installer bytes");
    const auto answer = https::exchange(
        peer.port(), false, peer.ca_pem_path(),
        https::request_text(AppServicePeer::kInstallerPath, "", "127.0.0.1", "GET"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "installer bytes");
    // The peer may drop the connection at once; being able to connect is the whole check. The
    // closed port gives the opposite result.
    EXPECT_TRUE(connects(peer.connectivity_port()));
    EXPECT_FALSE(connects(AppServicePeer::closed_port()));
}

TEST(AppServicePeer, ServesTheSitePagesWithTheLanguageAskedAsPlainLetters) {
    AppServicePeer peer;
    // "lang" is found at the start or the end of the query. Of "<script>" only the letters remain,
    // and the "<" expected after them belongs to the closing tag of the paragraph. "/pp/other"
    // shows that a page's path must match in full, not just at its start.
    const struct {
        std::string target;
        int status;
        std::string contains;
    } cases[] = {
        {"/pp?lang=fr&nobg=true&style=light", 200, "<title>Privacy policy</title>"},
        {"/eula?nobg=true&style=light&lang=de", 200, "Language: de"},
        {"/aboutIos?lang=en", 200, "<title>About</title>"},
        {"/pp?lang=<script>", 200, "Language: script<"},
        {"/pp/other", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = https::exchange(peer.port(), false, peer.ca_pem_path(),
                                            https::request_text(c.target, "", "127.0.0.1", "GET"));
        EXPECT_EQ(answer.status, c.status);
        // For the 404 case `contains` is empty, which is found in any body, so only the status
        // counts there.
        EXPECT_NE(answer.body.find(c.contains), std::string::npos) << answer.body;
    }
}

}  // namespace
