// The token's life: the start-up decision, the token file, the refresh timer
// and the retries, against the local web service.
#include "app/auth/authentication_controller_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <functional>
#include <limits>

#include "app/auth/token_file.h"
#include "app/data_folders/app_paths.h"
#include "apps/support/web_service_fixture.h"

namespace {

using zelto_gui_test::WebServiceFixture;
using zelto_test::peers::WebServiceReply;

QString tokenPath() {
    return app::AppPaths::instance().tokenPath();
}

// The fields are, in order: the reauthenticate flag (T or F), the expiry in milliseconds since the
// epoch, the safety and retry intervals in seconds, and the token. An empty text still splits into
// one empty field, so callers assert the count of five before they index.
QStringList tokenFields() {
    return app::readTokenText(tokenPath()).split(QStringLiteral(":#:"));
}

// The three intervals are in seconds, while the controller's expiry and refresh interval are in
// milliseconds; hence the factor of 1000 in the expectations.
WebServiceReply authenticationReply(qint64 remaining, qint64 safety, qint64 retry,
                                    const char* token = "tok-1") {
    return {.body = {{"Token", token},
                     {"RemainingTime", remaining},
                     {"SafetyInterval", safety},
                     {"RetryInterval", retry},
                     {"DateTime", "2024-01-31 12:00:00"}}};
}

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

TEST(TokenState, FiveFieldsOrMoreMakeAState) {
    // The token holds a single colon on purpose: only the full ":#:" separates fields, so "a:b"
    // must come back whole.
    const app::TokenState state{false, 1700000000000, 300, 30, QStringLiteral("a:b")};
    EXPECT_EQ(state.toText(), "F:#:1700000000000:#:300:#:30:#:a:b");
    const auto read = app::TokenState::parse(state.toText());
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->reauthenticate);
    EXPECT_EQ(read->expiry, 1700000000000);
    EXPECT_EQ(read->token, "a:b");
    // Four fields, with the token missing, give no state at all. An unknown flag such as X is
    // still read, but as T, so a doubtful state leads to a new authentication and not to the use
    // of its token.
    EXPECT_FALSE(app::TokenState::parse(QStringLiteral("F:#:1:#:2:#:3")).has_value());
    EXPECT_TRUE(app::TokenState::parse(QStringLiteral("X:#:1:#:2:#:3:#:t"))->reauthenticate);
}

class Authentication : public WebServiceFixture {};

TEST_F(Authentication, FirstStartWritesTheFileAndTheReplyArmsTheRefresh) {
    host.step = QStringLiteral("Authentification");
    // The expiry comes from the local clock at the moment the reply is handled, so it can only be
    // checked between a time taken before the request and one taken after.
    const qint64 before = now();
    authentication->startProcess();
    // The service has answered before the client has handled the reply. The wait for the next
    // start-up step is what guarantees that the timer and the file are already set when they are
    // checked.
    ASSERT_TRUE(waitForAnswered("authentication"));
    ASSERT_TRUE(waitForCall("nextStartupStep(Authent&Token&BeforeFirstHello)"));

    const auto sent = peer.requests_of("authentication");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].body.contains("token")) << sent[0].body.dump();
    EXPECT_EQ(sent[0].body["appService"], "ui");
    EXPECT_EQ(sent[0].body["uuid"], "device-uuid");

    // The local service answers 3600 s, safety 300 s.
    EXPECT_EQ(authentication->refreshInterval(), 3300000);
    // The timer is armed one safety interval ahead of the expiry: (3600 - 300) * 1000 = 3300000
    // ms. The file keeps the full 3600 seconds.
    EXPECT_TRUE(authentication->refreshPending());
    const QStringList fields = tokenFields();
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "F");
    EXPECT_GE(fields[1].toLongLong(), before + 3600000);
    EXPECT_LE(fields[1].toLongLong(), now() + 3600000);
    EXPECT_EQ(fields[2], "300");
    EXPECT_EQ(fields[3], "30");
    EXPECT_EQ(fields[4], authentication->token());
    EXPECT_FALSE(authentication->token().isEmpty());

    struct stat facts {};
    ::stat(QFile::encodeName(tokenPath()).constData(), &facts);
    // The mask drops the file type bits from st_mode. What remains must be read and write for the
    // owner alone, because the file holds the token.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
}

TEST_F(Authentication, TheFileOfAFirstStartHoldsNoToken) {
    const qint64 before = now();
    // A second controller on the same services and host has read nothing yet. With no file there,
    // its first read creates the state: flag T, the current time as expiry, zero intervals and an
    // empty token.
    app::AuthenticationControllerApp fresh(*webServices, host);
    const QStringList fields = fresh.readTokenFile().split(QStringLiteral(":#:"));
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "T");
    EXPECT_GE(fields[1].toLongLong(), before);
    EXPECT_LE(fields[1].toLongLong(), now());
    EXPECT_EQ(fields.mid(2), (QStringList{"0", "0", ""}));
}

// The interval is (remaining - safety) * 1000, held between 1000 ms and the largest int. 100 - 300
// would give a negative wait and becomes 1000; 4294967295 * 1000 is far above 2147483647 and is
// cut to it. Only the wait is limited, not the expiry.
TEST_F(Authentication, RefreshIntervalsFromTheReply) {
    const struct {
        qint64 remaining;
        qint64 safety;
        int interval;
    } cases[] = {
        {3600, 300, 3300000},
        {100, 300, 1000},  // safety beyond the remaining time
        // Beyond QTimer's range: the longest wait it can arm.
        {4294967295, 0, std::numeric_limits<int>::max()},
    };
    host.step = QStringLiteral("Authentification");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        peer.script("authentication", authenticationReply(c.remaining, c.safety, 30));
        const qint64 before = now();
        // The host's calls add up over the cases, so the wait is for one more than were counted
        // before this request.
        const int answered = host.count(QStringLiteral("nextStartupStep"));
        webServices->requestAuthentication();
        ASSERT_TRUE(waitForCall(QStringLiteral("nextStartupStep"), answered + 1));
        EXPECT_EQ(authentication->refreshInterval(), c.interval);
        // The expiry is kept in 64 bits.
        EXPECT_GE(authentication->expiry(), before + c.remaining * 1000);
        EXPECT_EQ(tokenFields()[1].toLongLong(), authentication->expiry());
    }
}

// A token with no time left is not taken over. The read before the request makes sure that a state
// exists to compare with; afterwards the file is the same, no timer is armed and the flag still
// asks for authentication.
TEST_F(Authentication, AReplyWithNoRemainingTimeChangesNothing) {
    peer.script("authentication", authenticationReply(0, 300, 30));
    const QString before = authentication->readTokenFile();
    webServices->requestAuthentication();
    ASSERT_TRUE(waitForAnswered("authentication"));
    EXPECT_EQ(authentication->readTokenFile(), before);
    EXPECT_FALSE(authentication->refreshPending());
    EXPECT_TRUE(authentication->reauthenticate());
}

TEST_F(Authentication, ARestartWithinTheValidityKeepsTheToken) {
    const qint64 expiry = now() + 3600000;
    // The state must be on disk before startProcess reads it. With the flag F and the expiry
    // ahead, the stored token is used, no request is made, and the start-up chain moves on at
    // once.
    app::writeTokenText(tokenPath(), app::TokenState{false, expiry, 300, 30, "kept"}.toText());
    authentication->startProcess();
    EXPECT_EQ(webServices->callCounter(), 0);
    EXPECT_EQ(authentication->token(), "kept");
    EXPECT_EQ(host.calls, QStringList{"nextStartupStep(Authent&Token&BeforeFirstHello)"});
    // The wait is computed from the time left, not from the original validity: 3600 - 300 seconds
    // less whatever has passed since the file was written. The range leaves 100 seconds for a slow
    // run.
    EXPECT_LE(authentication->refreshInterval(), 3300000);
    EXPECT_GT(authentication->refreshInterval(), 3200000);
}

TEST_F(Authentication, AnExpiredOrUnreadableTokenAuthenticatesAtOnce) {
    // One millisecond past the expiry is enough to reject the token, even with the flag F.
    app::writeTokenText(tokenPath(), app::TokenState{false, now() - 1, 300, 30, "old"}.toText());
    authentication->startProcess();
    // The call is counted as soon as startProcess returns, so no wait is needed here.
    EXPECT_EQ(webServices->callCounter(), 1);

    QFile file(tokenPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("damaged\n");
    // Closing flushes the damaged text to disk; the next start could otherwise read an empty file.
    file.close();
    authentication->startProcess();
    EXPECT_EQ(webServices->callCounter(), 2);
    ASSERT_TRUE(waitForAnswered("authentication", 2));
}

TEST_F(Authentication, ARefusedTokenAuthenticatesAtOnceOnlyWithAStoredState) {
    // No state (the file does not unscramble): a retry after one retry
    // interval, 1000 ms while none is known.
    QFile file(tokenPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a state\n");
    file.close();
    // The argument true reports a refused token. Without a readable state the controller makes no
    // call and only arms a retry.
    authentication->refreshToken(true);
    EXPECT_EQ(webServices->callCounter(), 0);
    EXPECT_TRUE(authentication->refreshPending());
    EXPECT_EQ(authentication->refreshInterval(), 1000);

    // A stored state: at once.
    ASSERT_TRUE(QFile::remove(tokenPath()));
    authentication->refreshToken(true);  // the first read writes the state
    // With the file removed, the read writes a first-start state, which parses, so the request
    // goes out immediately and the retry armed above is no longer pending.
    EXPECT_EQ(webServices->callCounter(), 1);
    EXPECT_FALSE(authentication->refreshPending());
    ASSERT_TRUE(waitForAnswered("authentication"));
}

TEST_F(Authentication, AFailureSoonAfterArmingLeavesTheRunningTimerAlone) {
    webServices->requestAuthentication();
    ASSERT_TRUE(waitForAnswered("authentication"));
    ASSERT_EQ(authentication->refreshInterval(), 3300000);
    // The argument false reports a failure without a refused token. The retry interval of 30
    // seconds must not replace the longer wait already running, however many failures follow.
    authentication->refreshToken(false);
    authentication->refreshToken(false);
    EXPECT_EQ(authentication->refreshInterval(), 3300000);
    EXPECT_EQ(webServices->callCounter(), 1);
}

// A service that refuses every authentication: a few more with pauses that
// double, then the start-up chain's authorisation failure, and nothing more
// until the user acts (a new start, or a call of theirs that needs a token).
TEST_F(Authentication, ARefusedAuthenticationIsAskedAFewTimesThenShownAndLeftAlone) {
    using std::chrono::milliseconds;
    // A short pause keeps the test quick. It doubles with each refusal: 150, 300, 600 ms and so
    // on.
    constexpr int kPauseMs = 150;
    peer.set_default("authentication", {.status = 403});
    authentication->setRefusalPause(milliseconds(kPauseMs));
    // One round is the first request plus its retries.
    const std::size_t round = app::AuthenticationControllerApp::kRefusedRetries + 1;

    // Both acts open a new round after an earlier one was given up: a new start, and a hello that
    // needs a token.
    const std::function<void()> acts[] = {
        [&] { authentication->startProcess(); },
        [&] { webServices->requestHello(QStringLiteral("bob@example"), QStringLiteral("typed")); },
    };
    int shown = 0;
    for (const auto& act : acts) {
        // The peer keeps the requests of earlier rounds, so each round is counted from here.
        const std::size_t before = peer.requests_of("authentication").size();
        act();
        // The loop stops short of the last refusal, because that one arms no pause and shows the
        // error instead.
        for (std::size_t refused = 1; refused < round; ++refused) {
            SCOPED_TRACE(refused);
            ASSERT_TRUE(waitForAnswered("authentication", before + refused));
            EXPECT_EQ(authentication->refreshInterval(), kPauseMs << (refused - 1));
        }
        ASSERT_TRUE(waitForCall(QStringLiteral("showError(100,20000)"), ++shown));
        EXPECT_EQ(peer.requests_of("authentication").size(), before + round);
        EXPECT_TRUE(authentication->refusedForGood());
        // Nothing armed, nothing in flight: nothing can go out any more.
        EXPECT_FALSE(authentication->refreshPending());
        EXPECT_TRUE(webServices->calls().isEmpty());
        // Neither a further failure report nor a direct call of the timer's slot may start a
        // request once the refusal is final.
        authentication->refreshToken(false);
        authentication->refreshTokenImmediateSlot();
        EXPECT_FALSE(authentication->refreshPending());
        EXPECT_TRUE(webServices->calls().isEmpty());
    }
    // Only the second act asks for a hello, and it reaches the service once; the authentication
    // retries don't repeat it.
    EXPECT_EQ(peer.requests_of("hello").size(), 1u);
}

class AuthenticationWithoutNetwork : public WebServiceFixture {
protected:
    AuthenticationWithoutNetwork() : WebServiceFixture(false) {}
};

TEST_F(AuthenticationWithoutNetwork, ResetsTheFileAndShowsTheError) {
    // The stored state is one that would need a new token: flag T and an expiry long past.
    app::writeTokenText(tokenPath(), app::TokenState{true, 1, 300, 30, "stale"}.toText());
    const qint64 before = now();
    authentication->startProcess();
    // The whole call list is compared, so the start-up chain must not have moved on as well as
    // shown the error.
    EXPECT_EQ(host.calls, QStringList{"showError(100,20000)"});
    const QStringList fields = tokenFields();
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "T");
    EXPECT_GE(fields[1].toLongLong(), before);
    // The stale token and its intervals are gone, which leaves the same fields as a first start.
    EXPECT_EQ(fields.mid(2), (QStringList{"0", "0", ""}));

    // An authentication without network is not sent; a retry is armed.
    webServices->requestAuthentication();
    EXPECT_EQ(webServices->callCounter(), 0);
    // The reset state has a retry interval of 0, so the wait falls back to 1000 ms.
    EXPECT_TRUE(authentication->refreshPending());
    EXPECT_EQ(authentication->refreshInterval(), 1000);
}

}  // namespace
