// The program's own calls end to end against the local web service: what
// each request carries, and what each reply, failure or time-out leads to.
#include "app/web_service/web_service_controller_app.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "app/auth/string_scrambler.h"
#include "app/web_service/models.h"
#include "app/web_service/web_service_app.h"
#include "apps/support/web_service_fixture.h"

namespace {

using nlohmann::json;
using zelto_gui_test::WebServiceFixture;
using zelto_test::peers::WebServiceReply;

// Drives the web service controller against a local peer and checks both ends of each exchange. A
// test scripts the peer's next reply where the normal one won't do, sends a request, and waits
// until the peer has answered or the host has got a call. It then compares the request bodies kept
// by the peer with the calls recorded by the host. Host fields such as finished, step and consent
// are inputs: they tell the controller where the start-up chain stands, so they are set before the
// request. Recorded calls and requests pile up within a test, so lists are cleared and counts
// taken as offsets.
class WebServiceCalls : public WebServiceFixture {
protected:
    // Authenticates first, as the start-up chain does: later calls carry
    // the token.
    void authenticate() {
        webServices->requestAuthentication();
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void: a failure here ends the helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(waitForAnswered("authentication"));
        ASSERT_FALSE(authentication->token().isEmpty());
        // Drops what the authentication itself made the host do, so that tests comparing the whole
        // call list see just the calls of their own request.
        host.calls.clear();
    }

    // The credential goes into the settings scrambled, while the tests expect the plain "s3cret"
    // in the request bodies. The controller therefore has to undo the scrambling between reading
    // the setting and building the request.
    void storeAccount() {
        host.settingsStore().setValue(QStringLiteral("Identity"), QStringLiteral("ann@example"));
        host.settingsStore().setValue(QStringLiteral("Credential"),
                                      app::scrambleSecret(QStringLiteral("s3cret")));
    }
};

TEST_F(WebServiceCalls, RequestsCarryTheTokenLastAndAuthenticationNone) {
    authenticate();
    webServices->requestAppConfig();
    ASSERT_TRUE(waitForAnswered("getAppConfig"));
    const auto config = peer.requests_of("getAppConfig");
    ASSERT_EQ(config.size(), 1u);
    // Compares the whole body, so any field besides the token fails the test too.
    EXPECT_EQ(config[0].body, (json{{"token", authentication->token().toStdString()}}));
    EXPECT_FALSE(peer.requests_of("authentication")[0].body.contains("token"));

    // The reply was read: the installer offer of the service.
    ASSERT_NE(webServices->appConfigReply(), nullptr);
    EXPECT_EQ(webServices->appConfigReply()->NewApp()->FileURLChecksumType(), "SHA256");
    EXPECT_EQ(webServices->appConfigReply()->NewApp()->FileURL().toStdString(),
              peer.installer_url());
    // Counted rather than just searched for: a step reported twice would move the chain on twice.
    EXPECT_EQ(host.count(QStringLiteral("nextStartupStep(GetAppConfig)")), 1);
}

TEST_F(WebServiceCalls, ATokenIsSentAsAnEscapedString) {
    // The token is the five characters a"b\c. Put into the body without escaping, its quote would
    // end the JSON string early and the peer could not read the same token back.
    peer.script("authentication", {.body = {{"Token", "a\"b\\c"},
                                            {"RemainingTime", 3600},
                                            {"SafetyInterval", 300},
                                            {"RetryInterval", 30}}});
    authenticate();
    webServices->requestAppConfig();
    ASSERT_TRUE(waitForAnswered("getAppConfig"));
    EXPECT_EQ(peer.requests_of("getAppConfig")[0].body["token"], "a\"b\\c");
}

TEST_F(WebServiceCalls, FailuresByStatusAndService) {
    authenticate();
    // Each row pairs a status with the state of the chain, because the same status leads elsewhere
    // depending on it. A 401 for getAppConfig moves the chain on when consent was given, shows
    // error 510 when it was not, and calls nothing on the host once the chain has finished.
    const struct {
        const char* service;
        int status;
        bool finished;
        bool consent;
        const char* expected;
    } cases[] = {
        {"getAppConfig", 500, false, false, "showPanel(0,,0)|showError(200,20000)"},
        {"hello", 500, false, false, "nextStartupStep(Error&Hello)"},
        {"reversegeocode", 404, true, false, "setLocationInfo(tr:WarningNoLocation,tr:Auto)"},
        {"getAppConfig", 401, false, true, "nextStartupStep(401&InitPhase&GDPRexist)"},
        {"getAppConfig", 401, false, false, "showError(510,20000)"},
        {"getAppConfig", 401, true, true, ""},
        {"reversegeocode", 403, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.service << " " << c.status);
        host.calls.clear();
        host.finished = c.finished;
        host.consent = c.consent;
        peer.script(c.service, {.status = c.status});
        // The peer keeps the requests of earlier rows. getAppConfig is used by four rows, so the
        // last of them has to wait for the fourth request; a fixed count would be met by an old
        // one.
        const std::size_t before = peer.requests_of(c.service).size();
        const std::string service = c.service;
        if (service == "getAppConfig") {
            webServices->requestAppConfig();
        } else if (service == "hello") {
            webServices->requestHello(QString(), QString());
        } else {
            // The status makes the points differ, 452 for the 404 row and 451 for the 403 row. A
            // repeated point can be served from the address already held, and then no request
            // would reach the peer.
            webServices->requestReverseGeocode(48.0 + c.status, 2.0, false);
        }
        ASSERT_TRUE(waitForAnswered(c.service, before + 1));
        // The joined list is compared as a whole, so a missing, additional or reordered call
        // fails. An empty expectation means that the host must not be called at all.
        EXPECT_EQ(host.calls.join(QLatin1Char('|')), QString::fromLatin1(c.expected));
    }
}

TEST_F(WebServiceCalls, AHelloRefusedWithForbiddenKeepsAnEmptyReplyAndAuthenticatesAgain) {
    authenticate();
    peer.script("hello", {.status = 403});
    webServices->requestHello(QString(), QString());
    // The first authentication is the one made by authenticate(); the second is sent by the
    // controller in answer to the 403, without a call from the test.
    ASSERT_TRUE(waitForAnswered("authentication", 2));
    // The refused hello still leaves a reply object whose user has an empty name, so readers of
    // helloReply() meet an object here and not null.
    ASSERT_NE(webServices->helloReply(), nullptr);
    EXPECT_EQ(webServices->helloReply()->User()->Name(), QString());
}

// A start-up chain run again (after an error of the start) goes on from its
// new authentication, whatever hello the run before left.
TEST_F(WebServiceCalls, AStartUpChainRunAgainMovesOnFromItsNewAuthentication) {
    authenticate();
    peer.script("hello", {.status = 403});
    webServices->requestHello(QString(), QString());
    ASSERT_TRUE(waitForAnswered("authentication", 2));
    ASSERT_NE(webServices->helloReply(), nullptr);

    // Restarting drops the hello reply of the previous run. If it stayed, the next authentication
    // could be taken for one that follows a hello, and the chain would not report the step before
    // the first hello.
    webServices->restartStartup();
    EXPECT_EQ(webServices->helloReply(), nullptr);
    host.calls.clear();
    // Tells the controller that the chain is waiting for this authentication; with another step
    // set, as in the next test, the answer does not move the chain.
    host.step = QStringLiteral("Authentification");
    webServices->requestAuthentication();
    // The third one: after authenticate() and the renewal caused by the 403 comes the request sent
    // here.
    ASSERT_TRUE(waitForAnswered("authentication", 3));
    EXPECT_TRUE(host.calls.contains("nextStartupStep(Authent&Token&BeforeFirstHello)"))
        << host.calls.join(QLatin1Char('|')).toStdString();
}

// An authentication answered while the chain runs another step (a renewal
// sent while a failed start was shown, answered after its retry) leaves the
// chain where it is: moving it on would skip the step after the one running.
TEST_F(WebServiceCalls, AnAuthenticationTheChainDoesNotWaitForLeavesItWhereItIs) {
    host.step = QStringLiteral("Hello");
    webServices->requestAuthentication();
    ASSERT_TRUE(waitForAnswered("authentication"));
    // Joined into one string so that a step with any argument is found; contains() on the list
    // itself would look for a whole entry.
    EXPECT_FALSE(host.calls.join(QLatin1Char('|')).contains("nextStartupStep"))
        << host.calls.join(QLatin1Char('|')).toStdString();
}

// A start-up step whose request is refused for its token (a service that
// never handed the stored token out) runs once more after the new token; a
// second refusal in a row takes the step's error path instead of a loop.
TEST_F(WebServiceCalls, AStartUpStepRefusedForItsTokenRunsOnceMoreWithTheNewToken) {
    authenticate();
    // Rows differ in how many refusals wait at the peer. With one, the repeated request gets the
    // normal reply and the step ends well; with two, the repeat is refused as well and the error
    // path follows the single repeat.
    const struct {
        const char* service;
        const char* step;
        int refusals;
        bool finished;
        const char* expected;
    } cases[] = {
        {"hello", "Hello", 1, false, "repeatStartupStep(Hello)|nextStartupStep(HelloResponse)"},
        {"hello", "Hello", 2, false, "repeatStartupStep(Hello)|nextStartupStep(Error&Hello)"},
        {"getAppConfig", "GetAppConfig", 1, false,
         "repeatStartupStep(GetAppConfig)|nextStartupStep(GetAppConfig)"},
        {"getAppConfig", "GetAppConfig", 2, false,
         "repeatStartupStep(GetAppConfig)|showPanel(0,,0)|showError(200,20000)"},
        // After the chain a refusal renews the token and repeats nothing.
        {"getAppConfig", "", 1, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.service << " refused " << c.refusals);
        host.calls.clear();
        host.finished = c.finished;
        host.step = QString::fromLatin1(c.step);
        const std::string service = c.service;
        const auto sendStep = [&] {
            if (service == "hello") {
                webServices->requestHello(QString(), QString());
            } else {
                webServices->requestAppConfig();
            }
        };
        // Plays the part of the start-up chain: when the controller asks for the step to be
        // repeated, the host sends the same request again. Without it the repeat would be recorded
        // but no second request would go out.
        host.onRepeat = sendStep;
        // One 403 is used up by each request, so later requests fall back to the peer's normal
        // reply.
        for (int i = 0; i < c.refusals; ++i) {
            peer.script(c.service, {.status = 403});
        }
        const std::size_t authentications = peer.requests_of("authentication").size();
        const std::size_t sent = peer.requests_of(c.service).size();
        sendStep();
        // Within the chain the step is sent twice whether it is refused once or twice, since the
        // second refusal ends it. After the chain just the refused request itself is counted.
        const std::size_t expectedSent = c.finished ? 1 : 2;
        ASSERT_TRUE(waitForAnswered("authentication", authentications + 1));
        ASSERT_TRUE(waitForAnswered(c.service, sent + expectedSent));
        EXPECT_EQ(host.calls.join(QLatin1Char('|')), QString::fromLatin1(c.expected));
        // One new token, and the step's request once more, with it.
        EXPECT_EQ(peer.requests_of("authentication").size(), authentications + 1);
        EXPECT_EQ(peer.requests_of(c.service).size(), sent + expectedSent);
        if (!c.finished) {
            // The last request must carry the token held now, which shows that the repeat waited
            // for the renewal and did not reuse the refused token.
            EXPECT_EQ(peer.requests_of(c.service).back().body["token"],
                      authentication->token().toStdString());
        }
        // The hook refers to variables of this loop pass, so it must be gone before they are.
        host.onRepeat = nullptr;
    }
}

TEST_F(WebServiceCalls, HelloRepliesGoToTheLoginOrTheStartUpChain) {
    authenticate();
    storeAccount();
    peer.web_service().script("hello", {.body = {{"User", {{"Name", ""}}}}});
    // Typed credentials take precedence: the body names bob although ann's account is stored, and
    // the reply goes to the login. The empty user name in it makes the result 0.
    webServices->requestHello(QStringLiteral("bob@example"), QStringLiteral("typed"));
    ASSERT_TRUE(waitForCall(QStringLiteral("loginResult")));
    EXPECT_EQ(host.calls.last(), "loginResult(0)");
    const json login = peer.requests_of("hello").back().body;
    EXPECT_EQ(login["userIdentity"], "bob@example");
    EXPECT_EQ(login["userCredential"], "typed");

    // With null strings the request falls back on the stored account, and its reply goes to the
    // start-up chain instead of the login.
    webServices->requestHello(QString(), QString());
    ASSERT_TRUE(waitForCall(QStringLiteral("nextStartupStep(HelloResponse)")));
    const json startup = peer.requests_of("hello").back().body;
    EXPECT_EQ(startup["userIdentity"], "ann@example");
    EXPECT_EQ(startup["userCredential"], "s3cret");
    EXPECT_EQ(startup["version"], "2.15.12");
    EXPECT_FALSE(startup.contains("hniVersion"));
    EXPECT_EQ(startup["sandbox"], false);
}

TEST_F(WebServiceCalls, TheSamePointIsGeocodedOnceUntilItsAddressIsEmpty) {
    authenticate();
    webServices->requestReverseGeocode(48.8566, 2.3522, false);
    ASSERT_TRUE(waitForAnswered("reversegeocode"));
    webServices->requestReverseGeocode(48.8566, 2.3522, false);
    // One authentication and one geocoding. The counter rises when a request is sent, so the
    // second call for the same point can be checked at once, without waiting for a reply.
    EXPECT_EQ(webServices->callCounter(), 2);
    EXPECT_EQ(webServices->automaticAddress(), "Place de l'Hôtel de Ville, 75004 Paris, France");
    EXPECT_EQ(host.calls.last(), "drawReverseGeocode(1)");

    // An empty address does not count as an answer worth keeping, so asking for 40.0, 3.0 again
    // sends a third request, which gets the peer's normal reply.
    peer.script("reversegeocode", {.body = {{"Status", "OK"}, {"FullAddress", ""}}});
    webServices->requestReverseGeocode(40.0, 3.0, false);
    ASSERT_TRUE(waitForAnswered("reversegeocode", 2));
    webServices->requestReverseGeocode(40.0, 3.0, false);
    ASSERT_TRUE(waitForAnswered("reversegeocode", 3));

    // A manual point fills the manual address only.
    webServices->requestReverseGeocode(45.0, 5.0, true);
    ASSERT_TRUE(waitForAnswered("reversegeocode", 4));
    EXPECT_EQ(webServices->manualAddress(), "Place de l'Hôtel de Ville, 75004 Paris, France");
    // Still the latitude of the last automatic point; the manual 45.0 must not replace it.
    EXPECT_EQ(webServices->automaticLatitude(), 40.0);
    // The flag is the inverse of the request's last argument: false led to 1 above, true leads to
    // 0 here.
    EXPECT_EQ(host.calls.last(), "drawReverseGeocode(0)");
}

TEST_F(WebServiceCalls, ATicketNamesTheAccountButNeverCarriesItsPassword) {
    authenticate();
    storeAccount();
    webServices->requestOpenTicket(QStringLiteral("Ann"), QStringLiteral("ann@example"),
                                   QStringLiteral("It is slow"));
    ASSERT_TRUE(waitForCall(QStringLiteral("contactSent")));
    EXPECT_EQ(host.calls.first(), "showPanel(6,tr:Waiting,1)");
    EXPECT_EQ(host.calls.last(), "contactSent(1)");
    const json ticket = peer.requests_of("openTicket")[0].body;
    EXPECT_EQ(ticket["userIdentity"], "ann@example");
    EXPECT_FALSE(ticket.contains("userCredential"));
    // No place was set in this test, so the four location fields have to be left out altogether
    // and not sent as zero or empty.
    for (const char* field : {"locationType", "locationAccuracy", "locationLat", "locationLng"}) {
        EXPECT_FALSE(ticket.contains(field)) << field;
    }
    // The key's value is not known in advance, so its form is checked: the anchors demand sixteen
    // letters or digits and nothing around them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{16}$"))
                    .match(QString::fromStdString(ticket["ticketKey"].get<std::string>()))
                    .hasMatch());
    EXPECT_EQ(ticket["senderMail"], "ann@example");
    EXPECT_EQ(ticket["appLanguage"], "en");
}

TEST_F(WebServiceCalls, RegistrationAndHistorySynchronisation) {
    authenticate();
    // Set before the request, because the locale is not an argument of requestRegister: it is
    // taken from the host and arrives as userLocale.
    host.language = QStringLiteral("fr");
    webServices->requestRegister(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("pw"),
                                 QStringLiteral("ann@example"), QStringLiteral("Europe/Paris"),
                                 false);
    ASSERT_TRUE(waitForCall(QStringLiteral("registrationResult")));
    EXPECT_EQ(host.calls.last(), "registrationResult(1,)");
    const json registration = peer.requests_of("register")[0].body;
    EXPECT_EQ(registration["userLocale"], "fr");
    EXPECT_EQ(registration["stayInformed"], false);

    // Without an account nothing is sent and the loader stays.
    host.calls.clear();
    webServices->requestSynchronizeHistory(QStringLiteral("sync"), {1, 2});
    EXPECT_EQ(host.calls, QStringList{"showPanel(6,tr:LoadingWebservice,0)"});
    // No call is left running, which confirms that the missing account stopped the request before
    // it was sent.
    EXPECT_TRUE(webServices->calls().isEmpty());

    storeAccount();
    // The action pending at the host decides where a finished synchronisation leads: 7 opens the
    // history menu, 6 refreshes the page already shown, and 0 hands over to the start-up chain.
    const struct {
        int pending;
        const char* expected;
    } cases[] = {
        {7, "selectRootMenu(history)"},
        {6, "refreshHistoryPage()"},
        {0, "nextStartupStep(_SYNCHRONIZEHISTORY_butNotAppType_)"},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending);
        host.calls.clear();
        host.pending = c.pending;
        webServices->requestSynchronizeHistory(QStringLiteral("delete"), {5, 4});
        ASSERT_TRUE(waitForAnswered("synchronizeHistory", ++sent));
        // The next check reads index 1, so a shorter list has to end the test here.
        ASSERT_GE(host.calls.size(), 2);
        EXPECT_EQ(host.calls[1], QString::fromLatin1(c.expected));
    }
    const json request = peer.requests_of("synchronizeHistory")[0].body;
    // The ids keep the order given by the caller; sorting them would yield 4, 5.
    EXPECT_EQ(request["ids"], json::array({5, 4}));
    EXPECT_EQ(request["forceNewDevice"], true);
    EXPECT_EQ(request["userCredential"], "s3cret");
}

TEST_F(WebServiceCalls, AnAuthenticationAfterTheStartUpChainSendsTheHello) {
    storeAccount();
    // With the chain finished, nobody asks for the next step, so the controller itself has to send
    // the hello once the authentication is answered. authenticate() is not used here since it
    // would clear the calls under test.
    host.finished = true;
    host.source = QStringLiteral("Engine");
    webServices->requestAuthentication();
    ASSERT_TRUE(waitForAnswered("hello"));
    EXPECT_EQ(host.calls.first(), "receiveFromEngine(24000)");
    const json auth = peer.requests_of("authentication")[0].body;
    EXPECT_EQ(auth["userIdentity"], "ann@example");
    EXPECT_EQ(peer.requests_of("hello")[0].body["userIdentity"], "ann@example");
}

TEST_F(WebServiceCalls, ATimedOutHelloDependsOnTheEngine) {
    authenticate();
    // Shortened after authenticate(), so the first exchange keeps the normal limit. The peer's 3 s
    // delay is far beyond 200 ms, which makes the controller give up first.
    webServices->setRequestTimeout(std::chrono::milliseconds(200));
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        host.calls.clear();
        host.active = active;
        peer.script("hello", {.delay = std::chrono::seconds(3)});
        webServices->requestHello(QString(), QString());
        ASSERT_TRUE(waitForCall(QStringLiteral("nextStartupStep(Error&Hello)")));
        // Both rows end in the hello's error step; the engine's state shows in the call made
        // before it.
        EXPECT_EQ(host.calls.first(),
                  active ? QStringLiteral("showCantSignIn()")
                         : QStringLiteral("nextStartupStep(_returnHello_engineNotActive_)"));
    }
}

TEST_F(WebServiceCalls, ARefusedTlsHandshakeReportsStatusZero) {
    authenticate();
    {
        // Unsets the variable naming the additional certificate authority, so the peer's
        // certificate is not accepted. The wait belongs inside this scope because the handshake
        // takes place while the test waits, not when the request is made.
        zelto_test::ScopedEnv untrusted("ZELTO_EXTRA_CA_FILE", std::nullopt);
        webServices->requestAppConfig();
        ASSERT_TRUE(waitForCall(QStringLiteral("showError")));
    }
    // The same two calls as for a status 500 of this service: a failed connection takes the
    // ordinary error path.
    EXPECT_EQ(host.calls.join(QLatin1Char('|')), "showPanel(0,,0)|showError(200,20000)");
    EXPECT_TRUE(webServices->calls().isEmpty());
}

TEST_F(WebServiceCalls, NetworkComingBackAfterTheChainStartsAnAuthentication) {
    host.finished = true;
    {
        // Points the connectivity check at a port where nothing listens. The scope ends before the
        // second check, which then finds the network again.
        zelto_test::ScopedEnv down(
            "ZELTO_CONNECTIVITY_PORT",
            std::to_string(zelto_test::peers::AppServicePeer::closed_port()));
        EXPECT_FALSE(webServices->checkNetwork());
    }
    EXPECT_EQ(webServices->callCounter(), 0);
    EXPECT_TRUE(webServices->checkNetwork());
    EXPECT_TRUE(webServices->networkUp());
    // Read before any reply is awaited: the change from down to up alone sent the authentication.
    EXPECT_EQ(webServices->callCounter(), 1);
    ASSERT_TRUE(waitForAnswered("authentication"));
    // Up and up again: nothing new.
    EXPECT_TRUE(webServices->checkNetwork());
    EXPECT_EQ(webServices->callCounter(), 2);  // the hello after the authentication
}

}  // namespace
