// The token store: reuse of the stored token, authentication attempts and
// their storage, renewal before expiry with retries, and recovery once the
// service answers again.
#include "engine/web_service/authentication/token_store.h"

#include <gtest/gtest.h>

#include "../client/service_fixture.h"
#include "token_fixture.h"

namespace {

using token_test::Answer;
using web_service::authentication::AuthenticationStatus;
using web_service::authentication::TokenResult;
using web_service::authentication::TokenStore;
using web_service_test::log_lines;

constexpr std::int64_t kStart = 1'700'000'000;

class TokenStoreTest : public testing::Test {
protected:
    TokenStore& make_store() {
        store = std::make_unique<TokenStore>(&root, *database, [this] { return now; });
        return *store;
    }

    std::optional<TokenResult> token() {
        return web_service_test::run_to_end(loop, store->current_token());
    }

    void store_row(const std::string& token, std::int64_t expiration, std::int64_t safety,
                   std::int64_t retry) {
        ASSERT_TRUE(database::write_auth(*database, {token, expiration, safety, retry}));
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    token_test::ScratchDatabase database;
    token_test::Exchanges exchanges;
    utils::event_loop::AsyncScope root;
    std::int64_t now = kStart;
    std::unique_ptr<TokenStore> store;
};

TEST_F(TokenStoreTest, AStoredTokenIsReusedWhileItCoversRetryAndSafetyIntervals) {
    struct Case {
        std::int64_t expires_in;
        int exchanges;
        const char* token;
    };
    for (const Case& c : {Case{100, 0, "stored"}, Case{99, 1, "fresh"}}) {
        SCOPED_TRACE(c.expires_in);
        exchanges.calls = 0;
        store_row("stored", now + c.expires_in, 70, 30);
        if (c.exchanges > 0) {
            exchanges.then({.token = "fresh"});
        }
        make_store().start(exchanges.function());

        const auto result = token();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, TokenResult(c.token));
        EXPECT_EQ(exchanges.calls, c.exchanges);
        store.reset();
    }
}

TEST_F(TokenStoreTest, EachObtainedTokenIsStoredWithItsTiming) {
    make_store();
    EXPECT_EQ(log_lines("authentication", "info"),
              std::vector<std::string>{
                  "authentication data loading failed: no authentication data found"});
    EXPECT_FALSE(store->has_token());

    exchanges.then({.token = "first", .remaining = 3600, .safety = 300, .retry = 60});
    store->start(exchanges.function());
    ASSERT_EQ(token(), TokenResult("first"));
    auto row = database::read_auth(*database);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->token, "first");
    EXPECT_EQ(row->expiration_time, kStart + 3600);
    EXPECT_EQ(row->safety_interval, 300);
    EXPECT_EQ(row->retry_interval, 60);

    now += 10;
    exchanges.then({.token = "second", .remaining = 7200, .safety = 600, .retry = 90});
    store->refused("first");
    ASSERT_EQ(token(), TokenResult("second"));
    row = database::read_auth(*database);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->token, "second");
    EXPECT_EQ(row->expiration_time, kStart + 10 + 7200);
    EXPECT_EQ(row->safety_interval, 600);
    EXPECT_EQ(row->retry_interval, 90);
    EXPECT_EQ((*database).connection().execAndGet("SELECT COUNT(*) FROM auth").getInt(), 1);
}

TEST_F(TokenStoreTest, RequestsArrivingDuringAnAttemptShareIt) {
    make_store();
    exchanges.then({.token = "shared", .held = true});
    store->start(exchanges.function());

    std::optional<TokenResult> first;
    std::optional<TokenResult> second;
    auto a = web_service_test::keep_result(store->current_token(), first);
    auto b = web_service_test::keep_result(store->current_token(), second);
    store->restart(exchanges.function());  // a refusal meanwhile: nothing more starts
    loop.run_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(first || second);

    exchanges.release();
    ASSERT_TRUE(loop.run_until([&] { return first && second; }));
    EXPECT_EQ(*first, TokenResult("shared"));
    EXPECT_EQ(*second, TokenResult("shared"));
    EXPECT_EQ(exchanges.calls, 1);
}

TEST_F(TokenStoreTest, ACancelledAttemptIsReportedEvenWithAnOlderTokenHeld) {
    store_row("older", now + 50, 70, 30);  // too close to expiry to be reused
    make_store();
    exchanges.then({.status = AuthenticationStatus::Cancelled});
    store->start(exchanges.function());

    EXPECT_EQ(token(), TokenResult(std::unexpected(AuthenticationStatus::Cancelled)));
    // Collected: the next request gets the older token, still valid.
    EXPECT_EQ(token(), TokenResult("older"));
    EXPECT_EQ(exchanges.calls, 1);
}

TEST_F(TokenStoreTest, AfterAFailedStartTheNextRequestOnTheRetryGridAuthenticatesAgain) {
    make_store();
    exchanges.then({.status = AuthenticationStatus::Failed});
    store->start(exchanges.function());
    EXPECT_EQ(token(), TokenResult(std::unexpected(AuthenticationStatus::Failed)));

    // No retry interval known yet: the fallback spacing applies.
    now += web_service::authentication::kFallbackRetrySeconds - 1;
    EXPECT_EQ(token(), TokenResult(std::unexpected(AuthenticationStatus::Failed)));
    EXPECT_EQ(exchanges.calls, 1);

    now += 1;
    exchanges.then({.token = "recovered"});
    EXPECT_EQ(token(), TokenResult("recovered"));
    EXPECT_EQ(exchanges.calls, 2);
    EXPECT_EQ(database::read_auth(*database)->token, "recovered");
}

TEST_F(TokenStoreTest, RenewalsChainBeforeEachExpiry) {
    make_store();
    // Renewed one second before expiry, each time.
    exchanges.then({.token = "t1", .remaining = 2, .safety = 1, .retry = 1});
    exchanges.then({.token = "t2", .remaining = 2, .safety = 1, .retry = 1});
    exchanges.then({.token = "t3", .remaining = 2, .safety = 1, .retry = 1});
    store->start(exchanges.function());
    ASSERT_EQ(token(), TokenResult("t1"));

    ASSERT_TRUE(loop.run_until([&] { return exchanges.calls == 3; }));
    EXPECT_EQ(token(), TokenResult("t3"));
    EXPECT_EQ(database::read_auth(*database)->token, "t3");
}

TEST_F(TokenStoreTest, AFailedRenewalRetriesUntilExpiryThenARequestRecovers) {
    make_store();
    zelto_test::LogCapture::clear();
    exchanges.then({.token = "t1", .remaining = 2, .safety = 1, .retry = 1});
    exchanges.then({.status = AuthenticationStatus::Failed});
    exchanges.then({.status = AuthenticationStatus::Failed});
    store->start(exchanges.function());
    ASSERT_EQ(token(), TokenResult("t1"));

    ASSERT_TRUE(loop.run_until([&] { return exchanges.calls == 2; }));
    EXPECT_EQ(token(), TokenResult("t1"));  // still in use while retrying
    now += 2;                               // the token has expired
    ASSERT_TRUE(loop.run_until([&] { return exchanges.calls == 3; }));
    EXPECT_EQ(log_lines("authentication", "info"),
              std::vector<std::string>(2, "token renewal failed, retry..."));
    EXPECT_EQ(log_lines("authentication", "warning"),
              std::vector<std::string>{"failed to renew the token"});

    // Within one retry interval of the last failure nothing is tried.
    EXPECT_EQ(token(), TokenResult("t1"));
    EXPECT_EQ(exchanges.calls, 3);

    now += 1;
    exchanges.then({.token = "t2"});
    EXPECT_EQ(token(), TokenResult("t2"));
    EXPECT_EQ(exchanges.calls, 4);
}

TEST_F(TokenStoreTest, ARefusedTokenInForceIsDroppedForOneSharedAttempt) {
    store_row("stored", now + 3600, 300, 30);
    make_store().start(exchanges.function());
    ASSERT_EQ(token(), TokenResult("stored"));

    exchanges.then({.token = "fresh", .held = true});
    store->refused("stored");
    store->refused("stored");  // another request refused with it: the same attempt
    std::optional<TokenResult> waiting;
    auto keeper = web_service_test::keep_result(store->current_token(), waiting);
    loop.run_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(waiting);  // never the refused token: the attempt's
    EXPECT_EQ(log_lines("authentication", "info"),
              std::vector<std::string>{"token refused, authenticating again"});

    exchanges.release();
    ASSERT_TRUE(loop.run_until([&] { return waiting.has_value(); }));
    EXPECT_EQ(*waiting, TokenResult("fresh"));
    // A late refusal of the replaced token changes nothing.
    store->refused("stored");
    EXPECT_EQ(token(), TokenResult("fresh"));
    EXPECT_EQ(exchanges.calls, 1);
    EXPECT_EQ(database::read_auth(*database)->token, "fresh");
}

// A service that refuses every authentication (one that refuses these
// credentials): each refusal waits longer before the next attempt, and after
// the fourth in a row the engine asks no more until it starts again.
TEST_F(TokenStoreTest, RefusedAuthenticationsAreRetriedAfterGrowingPausesThenNoMore) {
    zelto_test::LogCapture::clear();
    make_store();
    exchanges.source = store.get();
    exchanges.refuse_the_rest = true;
    store->start(exchanges.function());
    EXPECT_EQ(token(), TokenResult(std::unexpected(AuthenticationStatus::Failed)));
    ASSERT_EQ(exchanges.calls, 1);

    // Seconds after the last refusal, and the attempts made by then; no retry
    // interval is known yet, so the pauses are 30, 60 and 120 s.
    const std::int64_t spacing = web_service::authentication::kFallbackRetrySeconds;
    const struct {
        std::int64_t wait;
        int calls;
    } steps[] = {{spacing - 1, 1},     {1, 2}, {2 * spacing - 1, 2}, {1, 3},
                 {4 * spacing - 1, 3}, {1, 4}, {1'000'000, 4},       {1'000'000, 4}};
    for (const auto& step : steps) {
        now += step.wait;
        EXPECT_EQ(token(), TokenResult(std::unexpected(AuthenticationStatus::Failed)));
        EXPECT_EQ(exchanges.calls, step.calls) << "at " << now - kStart;
    }
    store->refused("none held");  // a refused token starts nothing either
    EXPECT_EQ(exchanges.calls, 4);
    EXPECT_EQ(log_lines("authentication", "warning"),
              std::vector<std::string>{"authentication refused 4 times in a row, no new attempt "
                                       "until the engine starts again"});

    // The engine started again: a new store asks once more.
    exchanges.then({.token = "accepted"});
    make_store();
    exchanges.source = store.get();
    store->start(exchanges.function());
    EXPECT_EQ(token(), TokenResult("accepted"));
    EXPECT_EQ(exchanges.calls, 5);
}

// A refused renewal is not repeated on the retry grid: the token serves until
// it runs out, then a request recovers after the refusal's pause.
TEST_F(TokenStoreTest, ARefusedRenewalEndsItsSchedule) {
    make_store();
    exchanges.source = store.get();
    exchanges.then({.token = "t1", .remaining = 3, .safety = 2, .retry = 1});
    exchanges.then({.refused = true});
    store->start(exchanges.function());
    ASSERT_EQ(token(), TokenResult("t1"));
    zelto_test::LogCapture::clear();

    ASSERT_TRUE(loop.run_until([&] { return !log_lines("authentication", "warning").empty(); }));
    EXPECT_EQ(
        log_lines("authentication", "warning"),
        std::vector<std::string>{"token renewal refused, the token is used until it runs out"});
    EXPECT_TRUE(log_lines("authentication", "info").empty());
    EXPECT_EQ(token(), TokenResult("t1"));
    EXPECT_EQ(exchanges.calls, 2);

    now += 3;  // run out, and past the refusal's pause of one retry interval
    exchanges.then({.token = "t2"});
    EXPECT_EQ(token(), TokenResult("t2"));
    EXPECT_EQ(exchanges.calls, 3);
}

}  // namespace
