// web_service::authentication::TokenStore: the token that every web-service
// request but "authentication" carries, with its timing, kept in memory and in
// the table `auth` of the engine database.
//
//   start      stored token still good for retry + safety interval: reuse it
//              and schedule its renewal; otherwise authenticate
//   attempt    one authentication exchange; a token is stored (a failure to
//              store it is logged, the token is used all the same) and its
//              renewal scheduled
//   renewal    at expiration - safety, authenticate again; after a failure
//              retry on a fixed grid of retry intervals, giving up at the
//              first failure at or after expiration; the old token stays in
//              use meanwhile. At most one schedule waits: each new one first
//              cancels this context, ending its predecessor's timers.
//   recovery   a request that finds no usable token (a failed start, or a
//              renewal that gave up) starts a new attempt, at most once per
//              retry interval after the last failure, so the engine recovers
//              when the service does
//   refusal    the service refused the token in force (a service that never
//              handed it out, or dropped it): it is dropped at once and one
//              attempt starts, so the refused request can be repeated with
//              the new token instead of every request meeting 403 until the
//              renewal is due
//   refused    the service refused an authentication (restart, which the
//   exchange   manager calls on its 403): nothing starts at once; the next
//              attempt (recovery, or after a refused token) waits one, two,
//              then four retry spacings after the last refusal, and the
//              kRefusedAuthenticationLimit-th refusal in a row ends the
//              attempts until the engine starts again (a new store). A
//              refused renewal ends its schedule: the token stays in use
//              until it runs out, and recovery takes over. Otherwise a
//              service that refuses every authentication, as one that
//              refuses these credentials does, would be asked for ever.
//
// Attempt slot (who moves it):
//   empty --start/recovery/refusal--> running --done--> done, uncollected
//   running or done --the first current_token that saw it end--> empty
// Every current_token arriving while the slot is engaged awaits that attempt.
//
// Loop-thread only. The exchanges run under the web-service manager, so the
// manager must be destroyed (cancelling them) before the store, and no token
// may be asked for once it is gone (recovery would call into it).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/authentication/token_provider.h"
#include "engine/web_service/authentication/token_timing.h"

namespace database {
class Database;
}

namespace web_service::authentication {

class TokenStore final : public TokenProvider, public utils::event_loop::AsyncContext {
public:
    // Seconds since 1970; the system clock unless a test brings its own.
    using Clock = std::function<std::int64_t()>;

    // Loads the stored row; none (or a database error) logs "authentication
    // data loading failed: {}" at info level on "authentication" and leaves
    // the store empty.
    TokenStore(utils::event_loop::AsyncContext* parent, database::Database& database,
               Clock clock = system_seconds);
    // Ends the renewal's wait.
    ~TokenStore() override;

    void start(RequestFunction request) override;
    // Counts a refused authentication (see the top); starts nothing.
    void restart(RequestFunction request) override;
    // A cancelled attempt gives Cancelled even when an older token is held;
    // a failed one gives Failed when no token is held; otherwise the token.
    utils::async::Task<TokenResult> current_token() override;
    // A refusal of an older token (one an attempt has replaced meanwhile)
    // changes nothing; refusals of the token in force while an attempt runs
    // share that attempt.
    void refused(const std::string& token) override;

    // The timing in force; 0 when nothing was ever loaded or obtained.
    std::int64_t expiration_time() const { return expiration_time_; }
    std::int64_t safety_interval() const { return safety_interval_; }
    std::int64_t retry_interval() const { return retry_interval_; }
    bool has_token() const { return !token_.empty(); }

private:
    void begin_attempt(RequestFunction request);
    void begin_renewal(RequestFunction request);
    bool recovery_due(std::int64_t now) const;
    // False while the pause after a refused authentication runs, and for good
    // once kRefusedAuthenticationLimit of them came in a row.
    bool may_authenticate(std::int64_t now) const;

    utils::async::Task<AuthenticationStatus> run_attempt(RequestFunction request);
    utils::async::Task<AuthenticationStatus> store_authentication(RequestFunction request);
    utils::async::Task<void> renew_token(RequestFunction request);
    void store_row();

    database::Database& database_;
    Clock clock_;
    std::int64_t expiration_time_ = 0;
    std::int64_t safety_interval_ = 0;
    std::int64_t retry_interval_ = 0;
    std::optional<utils::async::Task<AuthenticationStatus>> attempt_;
    // Tells a waiter whether the slot still holds the attempt it awaited.
    std::uint64_t attempt_number_ = 0;
    utils::async::Task<void> renewal_;
    std::string token_;
    // The exchange given to the last start or restart; recovery repeats it.
    RequestFunction request_;
    // When the last attempt or renewal exchange failed (not when cancelled).
    std::optional<std::int64_t> last_failure_;
    // Authentications refused in a row since the last token, and when the
    // last of them was.
    int refusals_ = 0;
    std::int64_t last_refusal_ = 0;
};

}  // namespace web_service::authentication
