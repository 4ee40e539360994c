// Authentication through the web-service manager against the local web
// service, with the engine's token store and database, and what a token the
// service refuses leads to.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../client/service_fixture.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/web_service/authentication/token_store.h"
#include "engine/web_service/requests/save_result_request.h"
#include "token_fixture.h"

namespace {

using web_service::Error;
using web_service::authentication::AuthenticationStatus;
using web_service_test::log_lines;

constexpr const char* kCredential = "s3cret-Credential-91";
constexpr const char* kForeignToken = "token-of-another-service";

// The tokens that the requests of `service` carried, with the answers.
std::vector<std::string> tokens_and_statuses(const zelto_test::peers::WebServicePeer& peer,
                                             std::string_view service) {
    std::vector<std::string> seen;
    for (const auto& request : peer.requests_of(service)) {
        seen.push_back(request.body.value("token", "") + " " + std::to_string(request.status));
    }
    return seen;
}

class ManagerAuthenticationTest : public testing::Test {
protected:
    ManagerAuthenticationTest() : trust_("ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()) {
        data.userIdentity = "user@example.test";
        data.userCredential = kCredential;
        data.packageName = "zelto.desktop";
        data.info.app.appPlatform = "desktop";
        data.info.app.appVersion = "2.1.0";
        data.info.app.engineVersion = "7.4.2";
        data.device.systemBrand = "Acme";
        data.device.systemModel = "Box 3";
        data.device.uuid = "machine-uuid";
        data.device.os = "Debian GNU/Linux";
        data.device.osType = "linux";
        data.device.osVersion = "12";
        data.device.cpuArchitecture = "x86_64";
        open();
    }

    // A store that loads the database's row, and a manager over it.
    void open() {
        manager.reset();
        store = std::make_unique<web_service::authentication::TokenStore>(&root, *database,
                                                                          [this] { return now; });
        manager = std::make_unique<web_service::WebServiceManager>(
            data, events, *store, utils::network::AddressFamily::IPv4, 10000, peer.base_url(),
            *network::Url::parse(peer.infra_check_url()), &root);
    }

    // Starts on the row an engine left behind against another web service:
    // a token valid for an hour that this service never handed out.
    void start_on_a_foreign_token() {
        ASSERT_TRUE(database::write_auth(*database, {kForeignToken, now + 3600, 300, 30}));
        open();
        const std::size_t before = peer.requests_of("authentication").size();
        ASSERT_EQ(web_service_test::run_to_end(loop, manager->authenticate()),
                  AuthenticationStatus::Ok);
        ASSERT_EQ(peer.requests_of("authentication").size(), before);  // reused as it stood
    }

    std::optional<web_service::Result<web_service::hello::Response>> hello() {
        web_service::hello::Request request;
        return web_service_test::run_to_end(loop, manager->request(request, &caller));
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::WebServicePeer peer;
    zelto_test::ScopedEnv trust_;
    token_test::ScratchDatabase database;
    core::EngineData data;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    utils::event_loop::AsyncScope root;
    utils::event_loop::AsyncScope caller{&root};
    std::int64_t now = 1'700'000'000;
    // The manager goes first: it cancels the exchanges the store awaits.
    std::unique_ptr<web_service::authentication::TokenStore> store;
    std::unique_ptr<web_service::WebServiceManager> manager;
};

TEST_F(ManagerAuthenticationTest, TheEngineAuthenticatesAndCallsWithTheTokenItGot) {
    const auto status = web_service_test::run_to_end(loop, manager->authenticate());
    ASSERT_EQ(status, AuthenticationStatus::Ok);

    const auto authentication = peer.requests_of("authentication");
    ASSERT_EQ(authentication.size(), 1u);
    EXPECT_EQ(authentication[0].body, (nlohmann::json{{"appService", "engine"},
                                                      {"userIdentity", "user@example.test"},
                                                      {"userCredential", kCredential},
                                                      {"appPlatform", "desktop"},
                                                      {"appVersion", "2.1.0"},
                                                      {"engineVersion", "7.4.2"},
                                                      {"packageName", "zelto.desktop"},
                                                      {"hwBrand", "Acme"},
                                                      {"hwModel", "Box 3"},
                                                      {"uuid", "machine-uuid"},
                                                      {"os", "Debian GNU/Linux"},
                                                      {"osType", "linux"},
                                                      {"osVersion", "12"},
                                                      {"cpuArch", "x86_64"},
                                                      {"sc", ""}}));

    const auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << result->error();
    const auto hello_requests = peer.requests_of("hello");
    ASSERT_EQ(hello_requests.size(), 1u);
    const std::string token = hello_requests[0].body.value("token", "");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(database::read_auth(*database)->token, token);

    for (const auto& line : zelto_test::LogCapture::lines()) {
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kCredential), std::string::npos) << line.text;
    }
}

TEST_F(ManagerAuthenticationTest, AForbiddenFirstAttemptStartsNoSecondOne) {
    peer.script("authentication", {.status = 403});
    const auto status = web_service_test::run_to_end(loop, manager->authenticate());
    ASSERT_EQ(status, AuthenticationStatus::Failed);
    EXPECT_EQ(log_lines("web-service", "error"),
              std::vector<std::string>{"authentication failed: authentication error forbidden"});
    EXPECT_EQ(peer.requests_of("authentication").size(), 1u);

    const auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error(),
              Error(6, event::compact_index(zelto::ZeltoEventEngineInvalidToken), "invalid token"));
    EXPECT_TRUE(peer.requests_of("hello").empty());
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(ManagerAuthenticationTest, AfterAFailedStartTheEngineRecoversWhenTheServiceDoes) {
    peer.script("authentication", {.status = 500});
    const auto status = web_service_test::run_to_end(loop, manager->authenticate());
    ASSERT_EQ(status, AuthenticationStatus::Failed);
    EXPECT_EQ(log_lines("web-service", "error").front(),
              "response error logical error: Internal Server Error");

    // Too soon after the failure: no new attempt, nothing sent.
    auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, event::compact_index(zelto::ZeltoEventEngineInvalidToken));
    EXPECT_EQ(peer.requests_of("authentication").size(), 1u);

    now += web_service::authentication::kFallbackRetrySeconds;
    result = hello();
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << result->error();
    EXPECT_EQ(peer.requests_of("authentication").size(), 2u);
    EXPECT_EQ(peer.requests_of("hello").size(), 1u);
}

TEST_F(ManagerAuthenticationTest, ACallerCancelledWhileItsTokenIsAwaitedEndsThereAndSendsNothing) {
    peer.script("authentication", {.delay = std::chrono::milliseconds(300)});
    auto authentication = manager->authenticate();
    auto leaving = std::make_unique<utils::event_loop::AsyncScope>(&root);
    web_service::hello::Request request;
    std::optional<web_service::Result<web_service::hello::Response>> result;
    auto keeper = web_service_test::keep_result(manager->request(request, leaving.get()), result);
    ASSERT_FALSE(result);

    leaving->cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(result);  // resumed inside the cancel, not when the token comes
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel));
    leaving.reset();  // the caller is gone before the store answers

    ASSERT_TRUE(loop.run_until([&] { return authentication.done(); }));
    EXPECT_EQ(peer.requests_of("authentication").size(), 1u);
    EXPECT_TRUE(peer.requests_of("hello").empty());
}

// A token the service refuses (an engine's storage taken to another web
// service): one new authentication, and the refused call once more with the
// new token; the caller sees only the answer and no event is emitted.
TEST_F(ManagerAuthenticationTest, ARefusedStoredTokenIsReplacedOnceAndTheCallRepeated) {
    for (const std::string service : {"hello", "netInfo"}) {
        SCOPED_TRACE(service);
        peer.revoke_tokens();
        const std::size_t authentications = peer.requests_of("authentication").size();
        start_on_a_foreign_token();

        bool answered = false;
        if (service == "hello") {
            const auto result = hello();
            answered = result && *result;
        } else {
            const web_service::net_info::Request request;
            const auto result = web_service_test::run_to_end(
                loop,
                manager->request_net_info(request, &caller, utils::network::AddressFamily::IPv4));
            answered = result && *result;
        }
        EXPECT_TRUE(answered);
        EXPECT_EQ(peer.requests_of("authentication").size(), authentications + 1);
        const std::string renewed = database::read_auth(*database)->token;
        EXPECT_NE(renewed, kForeignToken);
        EXPECT_EQ(
            tokens_and_statuses(peer, service),
            (std::vector<std::string>{std::string(kForeignToken) + " 403", renewed + " 200"}));
        EXPECT_TRUE(recorder.ids.empty());
    }
}

// A refused upload is not sent again by the call (the results queue keeps the
// document for its next flush); the next upload goes with the new token.
TEST_F(ManagerAuthenticationTest, ARefusedSaveResultIsNotRepeatedButTheNextGoesWithTheNewToken) {
    start_on_a_foreign_token();
    web_service::save_result::Request document;
    document.scenarioRunId = "run-1";
    document.startDateTimeUTC = "2024-05-01 10:00:00";

    auto result = web_service_test::run_to_end(loop, manager->request(document, &caller));
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().category, web_service::error_category::kForbidden);
    EXPECT_EQ(recorder.ids, std::vector<int>{zelto::ZeltoEventNetworkWsErrorServer});
    EXPECT_EQ(peer.requests_of("saveResult").size(), 1u);

    result = web_service_test::run_to_end(loop, manager->request(document, &caller));
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << result->error();
    const std::string renewed = database::read_auth(*database)->token;
    EXPECT_EQ(tokens_and_statuses(peer, "saveResult"),
              (std::vector<std::string>{std::string(kForeignToken) + " 403", renewed + " 200"}));
    EXPECT_EQ(peer.requests_of("authentication").size(), 1u);
    ASSERT_EQ(peer.accepted_results().size(), 1u);
    EXPECT_EQ(peer.accepted_results().begin()->second.deliveries, 1u);
}

// The new token refused as well: the call ends with the refusal, its one
// event, and no further authentication or attempt.
TEST_F(ManagerAuthenticationTest, ASecondRefusalInARowEndsTheCall) {
    ASSERT_EQ(web_service_test::run_to_end(loop, manager->authenticate()),
              AuthenticationStatus::Ok);
    peer.script("hello", {.status = 403});
    peer.script("hello", {.status = 403});

    const auto result = hello();
    ASSERT_TRUE(result);
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().category, web_service::error_category::kForbidden);
    EXPECT_EQ(recorder.ids, std::vector<int>{zelto::ZeltoEventNetworkWsErrorServer});
    EXPECT_EQ(peer.requests_of("authentication").size(), 2u);
    EXPECT_EQ(peer.requests_of("hello").size(), 2u);
}

// A service that refuses every authentication of the engine, and the token it
// holds: requests keep coming (an hour apart), the service is asked a few
// times, then no more while this engine runs.
TEST_F(ManagerAuthenticationTest, AServiceRefusingEveryAuthenticationIsAskedABoundedNumberOfTimes) {
    start_on_a_foreign_token();
    peer.set_default("authentication", {.status = 403});
    for (int hour = 0; hour < 12; ++hour) {
        const auto result = hello();
        ASSERT_TRUE(result);
        EXPECT_FALSE(*result);
        now += 3600;
    }
    EXPECT_EQ(peer.requests_of("authentication").size(),
              static_cast<std::size_t>(web_service::authentication::kRefusedAuthenticationLimit));
    // Only the first call carried a token; the others had none to send.
    EXPECT_EQ(tokens_and_statuses(peer, "hello"),
              (std::vector<std::string>{std::string(kForeignToken) + " 403"}));
}

}  // namespace
