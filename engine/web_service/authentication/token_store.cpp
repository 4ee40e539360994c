/*
 * Obtains the token through a request function, keeps it in memory and in the database, and renews
 * it before it expires. A start either schedules a renewal or runs an attempt; both end in
 * store_authentication, and a success schedules the next renewal. Requests await a running attempt
 * through current_token, which can also start one, while restart only records refusals that later
 * hold attempts back. These coroutines share the members without locks, so all of it must stay on
 * the loop thread.
 */
#include "engine/web_service/authentication/token_store.h"

#include <utility>

#include "engine/runtime/async/async_timer.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/database/auth_table.h"

namespace web_service::authentication {

using utils::async::Task;
using utils::event_loop::ResumeReason;

TokenStore::TokenStore(utils::event_loop::AsyncContext* parent, database::Database& database,
                       Clock clock)
    : AsyncContext(parent), database_(database), clock_(std::move(clock)) {
    auto row = database::read_auth(database_);
    if (!row) {
        logging::loggers::authentication()->info("authentication data loading failed: {}",
                                                 row.error().message);
        return;
    }
    token_ = std::move(row->token);
    expiration_time_ = row->expiration_time;
    safety_interval_ = row->safety_interval;
    retry_interval_ = row->retry_interval;
}

TokenStore::~TokenStore() {
    cancel(ResumeReason::Interrupted);
}

void TokenStore::start(RequestFunction request) {
    request_ = request;
    if (!token_.empty() &&
        stored_token_reusable(expiration_time_, retry_interval_, safety_interval_, clock_())) {
        begin_renewal(std::move(request));
    } else {
        begin_attempt(std::move(request));
    }
}

void TokenStore::restart(RequestFunction request) {
    request_ = std::move(request);
    ++refusals_;
    last_refusal_ = clock_();
    // Equality logs the warning once, at the fourth refusal, while may_authenticate keeps blocking
    // from there on.
    if (refusals_ == kRefusedAuthenticationLimit) {
        logging::loggers::authentication()->warn(
            "authentication refused {} times in a row, no new attempt until the engine starts "
            "again",
            refusals_);
    }
}

Task<TokenResult> TokenStore::current_token() {
    const std::int64_t now = clock_();
    const bool usable = !token_.empty() && now < expiration_time_;
    // An engaged slot is left alone, so callers arriving together share one attempt. Without
    // recovery_due, every request made during an outage would start its own exchange.
    if (!attempt_ && !usable && request_ && recovery_due(now)) {
        logging::loggers::authentication()->info("no valid token, authenticating again");
        begin_attempt(request_);
    }
    if (attempt_) {
        // Taken before the wait, because another waiter may empty the slot and a newer attempt may
        // fill it before this one resumes; resetting without comparing the numbers would destroy
        // that newer attempt.
        const std::uint64_t number = attempt_number_;
        const AuthenticationStatus outcome = co_await *attempt_;
        if (attempt_ && attempt_number_ == number) {
            attempt_.reset();
        }
        if (outcome == AuthenticationStatus::Cancelled) {
            co_return std::unexpected(outcome);
        }
        if (outcome != AuthenticationStatus::Ok && token_.empty()) {
            co_return std::unexpected(outcome);
        }
    }
    if (!token_.empty()) {
        co_return token_;
    }
    co_return std::unexpected(AuthenticationStatus::Failed);
}

void TokenStore::refused(const std::string& token) {
    if (token.empty() || token != token_) {
        return;
    }
    logging::loggers::authentication()->info("token refused, authenticating again");
    token_.clear();
    // Uses may_authenticate instead of recovery_due, so the wait after a plain failure does not
    // delay this attempt; only the pause after refused authentications does.
    if (!attempt_ && request_ && may_authenticate(clock_())) {
        begin_attempt(request_);
    }
}

void TokenStore::begin_attempt(RequestFunction request) {
    ++attempt_number_;
    attempt_.emplace(run_attempt(std::move(request)));
}

void TokenStore::begin_renewal(RequestFunction request) {
    // Replacing the handle releases the previous schedule without stopping
    // it; renew_token's first step ends its wait.
    renewal_ = renew_token(std::move(request));
}

bool TokenStore::recovery_due(std::int64_t now) const {
    // With a failure at 1000 and a retry interval of 30, recovery is held back until 1030; without
    // a recorded failure there is no such wait.
    return may_authenticate(now) &&
           (!last_failure_ || now >= *last_failure_ + retry_spacing(retry_interval_));
}

bool TokenStore::may_authenticate(std::int64_t now) const {
    if (refusals_ >= kRefusedAuthenticationLimit) {
        return false;
    }
    // Comparing elapsed time, instead of adding the pause to last_refusal_, avoids an overflow
    // when the pause is capped at the largest 64-bit value.
    return refusals_ == 0 || now - last_refusal_ >= refusal_pause(retry_interval_, refusals_);
}

Task<AuthenticationStatus> TokenStore::run_attempt(RequestFunction request) {
    // Passed as a copy, because the original is still needed for the renewal after a success.
    const AuthenticationStatus outcome = co_await store_authentication(request);
    if (outcome == AuthenticationStatus::Ok) {
        begin_renewal(std::move(request));
    }
    co_return outcome;
}

Task<AuthenticationStatus> TokenStore::store_authentication(RequestFunction request) {
    AuthenticationOutcome reply = co_await request();
    if (!reply) {
        // A cancelled exchange leaves last_failure_ alone and so does not hold back the next
        // recovery.
        if (reply.error() == AuthenticationStatus::Failed) {
            last_failure_ = clock_();
        }
        co_return reply.error();
    }
    token_ = std::move(reply->token);
    // The reply gives a duration, which becomes a point in time on the local clock: 3600 seconds
    // left at 1000 gives 4600.
    expiration_time_ = clock_() + reply->remainingTime;
    safety_interval_ = reply->safetyInterval;
    retry_interval_ = reply->retryInterval;
    last_failure_.reset();
    refusals_ = 0;
    logging::loggers::authentication()->debug("new authentication token received");
    store_row();
    co_return AuthenticationStatus::Ok;
}

void TokenStore::store_row() {
    const database::AuthRow row{token_, expiration_time_, safety_interval_, retry_interval_};
    if (auto stored = database::write_auth(database_, row); !stored) {
        logging::loggers::authentication()->error("failed to store authentication data: {}",
                                                  stored.error().message);
    }
}

Task<void> TokenStore::renew_token(RequestFunction request) {
    // Must come before the timers below are created, since it ends the waits running under this
    // context and would otherwise end the new ones too.
    cancel(ResumeReason::Interrupted);
    utils::event_loop::AsyncTimer due(renewal_delay(expiration_time_, safety_interval_, clock_()),
                                      this);
    if (co_await due != ResumeReason::Ok) {
        co_return;
    }
    // Keeps the attempts on a fixed grid, however long each one takes.
    utils::event_loop::AsyncRepeatTimer retry(std::chrono::seconds(retry_spacing(retry_interval_)),
                                              this);
    auto& log = logging::loggers::authentication();
    for (;;) {
        // A 403 raises refusals_ through restart while the exchange runs, so a changed count after
        // a failure tells a refusal from an unreachable service.
        const int refused_before = refusals_;
        const AuthenticationStatus outcome = co_await store_authentication(request);
        if (outcome == AuthenticationStatus::Ok) {
            begin_renewal(std::move(request));
            co_return;
        }
        if (outcome != AuthenticationStatus::Failed) {
            co_return;
        }
        if (refusals_ != refused_before) {
            log->warn("token renewal refused, the token is used until it runs out");
            co_return;
        }
        log->info("token renewal failed, retry...");
        // Expiration is tested first, so a failure at or after it gives up without waiting again.
        // A failure shortly before it still waits for the next tick, and that last exchange may
        // run after expiration.
        if (clock_() >= expiration_time_ || co_await retry != ResumeReason::Ok) {
            log->warn("failed to renew the token");
            co_return;
        }
    }
}

}  // namespace web_service::authentication
