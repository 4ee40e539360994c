// The authentication task against the local web service.
#include "engine/system/connection/authenticate_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/web_service/client/service_fixture.h"

namespace {

using web_service::authentication::AuthenticationOutcome;
using web_service::authentication::AuthenticationStatus;

// Signs in with a fixed identity against the local service. The manager is made last, once the
// credentials and versions are in place.
class AuthenticateTaskTest : public web_service_test::ServiceTest {
protected:
    AuthenticateTaskTest() {
        data.userIdentity = "user@example.test";
        data.userCredential = "credential-5c1d";
        data.info.app.appPlatform = "desktop";
        data.info.app.appVersion = "2.1.0";
        data.info.app.engineVersion = "7.4.2";
        make_manager();
    }
};

TEST_F(AuthenticateTaskTest, YieldsTheReplyUnchanged) {
    const auto outcome = run(web_service::authenticate_task(*manager));
    // Two layers are unwrapped: the outer one tells whether the task finished, the inner one holds
    // either the reply or a status. The inner check must pass before the reply is read.
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(*outcome) << static_cast<int>(outcome->error());
    EXPECT_FALSE((*outcome)->token.empty());
    EXPECT_GT((*outcome)->remainingTime, 0u);
    ASSERT_EQ(peer.requests_of("authentication").size(), 1u);
    EXPECT_EQ(peer.requests_of("authentication")[0].body.value("userIdentity", ""),
              "user@example.test");
}

TEST_F(AuthenticateTaskTest, YieldsTheStatusOfAFailure) {
    // The scripted server error has to come back as a value in the inner layer, not as an
    // exception.
    peer.script("authentication", {.status = 500});
    const auto outcome = run(web_service::authenticate_task(*manager));
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error(), AuthenticationStatus::Failed);
}

TEST_F(AuthenticateTaskTest, YieldsCancelledWhenTheManagerIsCancelled) {
    // The long delay keeps the reply away, so that the cancel is what ends the task.
    peer.script("authentication", {.delay = std::chrono::seconds(30)});
    std::optional<AuthenticationOutcome> outcome;
    auto keeper = web_service_test::keep_result(web_service::authenticate_task(*manager), outcome);
    // Cancelling only after the service has seen the request makes sure that a request in flight
    // is cancelled, not one that was never sent.
    ASSERT_TRUE(loop.run_until([&] { return peer.requests_of("authentication").size() == 1; }));
    manager->cancel(utils::event_loop::ResumeReason::Interrupted);
    ASSERT_TRUE(loop.run_until([&] { return outcome.has_value(); }));
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error(), AuthenticationStatus::Cancelled);
}

}  // namespace
