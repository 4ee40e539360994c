/*
 * Adds the engine-wide rules to the client's plain calls: tokens, the infrastructure check and the
 * stop. Tokens come from a store that calls back into request_authenticate, which itself goes
 * through send, so authentication gets the same failure handling as other calls without needing a
 * token. Calls with a token run through with_token in the header, which waits in token_for and
 * reacts to a refusal. The stopping flag is tested after waits as well as before sending, because
 * it can change while a coroutine is suspended.
 */
#include "engine/web_service/client/web_service_manager.h"

#include <memory>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/async/async_latch.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/authentication/authentication_request_builder.h"

namespace web_service {

using authentication::AuthenticationOutcome;
using authentication::AuthenticationStatus;
using utils::async::Task;
using utils::event_loop::AsyncContext;

WebServiceManager::WebServiceManager(core::EngineData& data, event::EventManager& events,
                                     authentication::TokenProvider& tokens,
                                     std::optional<utils::network::AddressFamily> local_families,
                                     std::int64_t request_timeout_ms,
                                     std::optional<std::string> override_base_url,
                                     network::Url infra_check_url, AsyncContext* parent)
    : AsyncScope(parent),
      data_(data),
      tokens_(tokens),
      events_(events),
      client_(this, std::move(override_base_url), request_timeout_ms),
      infrastructure_{&data.info.infraCheck, std::move(infra_check_url), request_timeout_ms} {
    // Without a check in place, a call for Any would not wait and would go out with Any
    // unresolved.
    client_.restart_ip_family_check(local_families);
}

// Cancels while client_ and the other members still exist, since they are destroyed right after
// this body.
WebServiceManager::~WebServiceManager() {
    cancel(utils::event_loop::ResumeReason::Interrupted);
}

Task<Result<authentication::AuthenticationResult>> WebServiceManager::send(
    const authentication::Request& request, AsyncContext* context,
    utils::network::AddressFamily family) {
    auto result = co_await client_.request(request, context, family);
    if (result) {
        mark_infrastructure_alive(*infrastructure_.record);
        co_return std::move(result);
    }
    co_return std::unexpected(co_await after_failure(std::move(result.error()), context));
}

Task<Result<net_info::Response>> WebServiceManager::request_net_info(
    const net_info::Request& request, AsyncContext* context, utils::network::AddressFamily family) {
    // The last argument allows the repeat after a refused token. The lambda may therefore run
    // twice, each time with a different token but the same request, which it holds by reference.
    auto call = co_await with_token<net_info::Response>(
        [this, &request, context, family](std::string token) {
            return client_.request(request, context, family, std::move(token));
        },
        context, true);
    co_return std::move(call.result);
}

namespace {

using TokenLatch = utils::event_loop::AsyncLatch<authentication::TokenResult>;

// Hands the store's answer to the latch, whoever still waits on it. The latch
// is shared: the waiting request may have gone (its caller cancelled) by the
// time the answer comes, and then the answer is dropped with the latch.
Task<void> forward_token(Task<authentication::TokenResult> token,
                         std::shared_ptr<TokenLatch> latch) {
    authentication::TokenResult result = co_await token;
    latch->resume(std::move(result));
}

}  // namespace

Task<authentication::TokenResult> WebServiceManager::token_for(AsyncContext* context) {
    auto latch = std::make_shared<TokenLatch>(utils::event_loop::current_event_loop(), context);
    // Not awaited (dropping the handle leaves it running): it ends when the
    // store answers, resuming the latch.
    static_cast<void>(forward_token(tokens_.current_token(), latch));
    auto result = co_await *latch;
    // Two results are nested here. The outer one fails when the wait itself was cancelled; the
    // inner one is the store's answer and may carry an error status of its own.
    if (!result) {
        co_return std::unexpected(authentication::AuthenticationStatus::Cancelled);
    }
    co_return std::move(*result);
}

Task<Error> WebServiceManager::after_failure(Error error, AsyncContext* context) {
    // Forbidden must come back unchanged, because with_token recognises a refused token by this
    // category. A cancelled call must not begin another wait.
    if (error.category == error_category::kForbidden ||
        error.category == error_category::kCancelled) {
        co_return std::move(error);
    }
    logging::loggers::web_service()->error("response error {}: {}",
                                           error_category_text(error.category), error.message);
    // A stopping engine waits for nothing more than the request it had sent.
    if (stopping_) {
        co_return std::move(error);
    }
    // With no caller context the check waits under the manager, so destroying the manager ends it.
    const network::InfraCheckOutcome outcome =
        co_await network::checkInfrastructure(infrastructure_, context ? *context : *this);
    co_return to_request_result(outcome, std::move(error));
}

void WebServiceManager::emit(const Error& error) {
    events_.emit(error.code);
}

Error WebServiceManager::stopping_error() {
    // Has the category of a cancelled call, so request_authenticate and other callers need no
    // separate case for stopping. with_token returns it with sent false, which keeps request from
    // emitting an event.
    return Error(error_category::kCancelled,
                 event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel), "engine stopping");
}

void WebServiceManager::start_authentication() {
    // The callback captures this, so it is valid only while the manager lives.
    tokens_.start([this] { return request_authenticate(); });
}

Task<AuthenticationOutcome> WebServiceManager::request_authenticate() {
    // The store may call this after stop_requests, so the flag is tested before a request is
    // built.
    if (stopping_) {
        co_return std::unexpected(AuthenticationStatus::Cancelled);
    }
    const authentication::Request request = authentication::make_authentication_request(data_);
    // Runs under the manager, not under whichever call needs the token, so one caller giving up
    // does not end the exchange for others. The request stays in this frame, as send takes it by
    // reference.
    auto reply = co_await send(request, this, utils::network::AddressFamily::Any);
    if (reply) {
        co_return std::move(*reply);
    }
    const Error& error = reply.error();
    logging::loggers::web_service()->error("authentication failed: {}", error.message);
    if (error.category == error_category::kCancelled) {
        co_return std::unexpected(AuthenticationStatus::Cancelled);
    }
    if (error.category == error_category::kForbidden) {
        // Asks for another attempt, yet this one still ends as Failed below.
        tokens_.restart([this] { return request_authenticate(); });
    }
    co_return std::unexpected(AuthenticationStatus::Failed);
}

Task<AuthenticationStatus> WebServiceManager::authenticate() {
    // Must come first, so that the store has an exchange to run before its token is awaited.
    start_authentication();
    const authentication::TokenResult token = co_await tokens_.current_token();
    co_return token ? AuthenticationStatus::Ok : token.error();
}

}  // namespace web_service
