// web_service::WebServiceManager: the engine's web-service object. It owns
// the client (endpoints, pools, family check) and adds what belongs to the
// engine as a whole: the token, the engine's events and the record of the
// infrastructure check.
//
// A call through the manager (request), in order:
//   1. the token from the token store; without one the call ends with
//      authentication_error() and nothing is sent or emitted;
//   2. send: the client's call; on success the infrastructure record is
//      marked alive; a failure other than forbidden (6) or cancelled (7) is
//      logged ("response error {}: {}") and followed by the infrastructure
//      check, which turns it into (0, ...InfraDown, "infra down") when the
//      status page reports an outage;
//   3. a refused token (403): the store is told, drops it and authenticates
//      once; the call is repeated once with the new token, except
//      "saveResult", whose document stays queued for the next flush (a
//      result goes out again only from the queue). A second refusal, or no
//      new token, ends the call with the refusal;
//   4. a failed call emits the event of its error's code, once (unless the
//      caller's report_failure says otherwise).
// "netInfo" goes through request_net_info instead: step 1, then the client's
// call alone, with the repeat of step 3.
//
// Once stop_requests was called (the engine is stopping), no call sends
// anything any more: it ends Cancelled without an event. A call already sent
// ends at its time-out, and its failure is followed by no infrastructure
// check, so the stop waits for one request at most.
//
// Loop-thread only. Destroying the manager cancels every call waiting under
// it (its own authentication exchanges, the family check); it stays
// cancelled, so nothing started afterwards waits.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/network/probes/infrastructure_check.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/authentication/authentication_error.h"
#include "engine/web_service/authentication/token_provider.h"
#include "engine/web_service/client/infrastructure_record.h"
#include "engine/web_service/client/web_service_client.h"

namespace core {
struct EngineData;
}

namespace event {
class EventManager;
}

namespace web_service {

// The services called through the manager: every one with a token but
// "netInfo".
template <class Request>
concept ManagedService = TokenService<Request> && !std::same_as<Request, net_info::Request>;

// Whether a call refused for its token is sent again once a new token is in.
template <class Request>
inline constexpr bool kRepeatWhenRefused = !std::same_as<Request, save_result::Request>;

class WebServiceManager : public utils::event_loop::AsyncScope {
public:
    // `local_families` (Any for both, IPv4, IPv6, none) starts the first family check.
    // `override_base_url` and `infra_check_url` let a deployment, or a test,
    // point the engine at other hosts.
    WebServiceManager(core::EngineData& data, event::EventManager& events,
                      authentication::TokenProvider& tokens,
                      std::optional<utils::network::AddressFamily> local_families,
                      std::int64_t request_timeout_ms, std::optional<std::string> override_base_url,
                      network::Url infra_check_url, utils::event_loop::AsyncContext* parent);
    ~WebServiceManager() override;

    WebServiceClient& client() { return client_; }
    authentication::TokenProvider& tokens() { return tokens_; }

    // One call with token, check and event. `request` and `context` must
    // outlive the task; cancelling `context` cancels the call. `report_failure`,
    // when given, is asked once the call has failed whether step 4 emits.
    template <ManagedService Request>
    utils::async::Task<Result<ReplyOf<Request>>> request(
        const Request& request, utils::event_loop::AsyncContext* context,
        utils::network::AddressFamily family = utils::network::AddressFamily::Any,
        std::function<bool()> report_failure = {});

    // The client's call with the infrastructure handling of step 2.
    template <ManagedService Request>
    utils::async::Task<Result<ReplyOf<Request>>> send(const Request& request,
                                                      utils::event_loop::AsyncContext* context,
                                                      utils::network::AddressFamily family,
                                                      std::string token);
    utils::async::Task<Result<authentication::AuthenticationResult>> send(
        const authentication::Request& request, utils::event_loop::AsyncContext* context,
        utils::network::AddressFamily family);

    // "netInfo": the token step, then the client's call, its result passed on
    // unchanged: a failure is not logged, checked or emitted here, and a
    // success does not mark the infrastructure alive. `request` and `context`
    // must outlive the task.
    utils::async::Task<Result<net_info::Response>> request_net_info(
        const net_info::Request& request, utils::event_loop::AsyncContext* context,
        utils::network::AddressFamily family);

    // From now on no request starts and no failure is followed by the
    // infrastructure check.
    void stop_requests() { stopping_ = true; }
    bool stopping() const { return stopping_; }

    // Starts the token store with request_authenticate as its exchange.
    void start_authentication();
    // One "authentication" exchange under this manager, built from the engine
    // data. A failure logs "authentication failed: {}" and gives Cancelled
    // (category 7) or Failed; a forbidden answer (6) also asks the store for
    // a new attempt.
    utils::async::Task<authentication::AuthenticationOutcome> request_authenticate();
    // Engine start: start_authentication, then Ok once a token is in force,
    // else the status.
    utils::async::Task<authentication::AuthenticationStatus> authenticate();

private:
    template <class Reply>
    struct TokenCall {
        Result<Reply> result;
        bool sent;  // false: no token, nothing went out
    };
    // Steps 1 and 3: `call` (a coroutine taking the token) with the token in
    // force; when the service refuses that token, the store is told and, with
    // `repeat`, `call` runs once more with the token that replaces it.
    template <class Reply, class Call>
    utils::async::Task<TokenCall<Reply>> with_token(Call call,
                                                    utils::event_loop::AsyncContext* context,
                                                    bool repeat);
    // The token step under the caller's context: cancelling the caller ends
    // the wait at once with AuthenticationStatus::Cancelled, so a caller that
    // is torn down during an authentication is never resumed afterwards.
    utils::async::Task<authentication::TokenResult> token_for(
        utils::event_loop::AsyncContext* context);
    // Step 2 after a failed call: the error the caller sees.
    utils::async::Task<Error> after_failure(Error error, utils::event_loop::AsyncContext* context);
    void emit(const Error& error);
    static Error stopping_error();

    core::EngineData& data_;
    authentication::TokenProvider& tokens_;
    event::EventManager& events_;
    WebServiceClient client_;
    network::InfraCheckOwner infrastructure_;
    bool stopping_ = false;
};

template <ManagedService Request>
utils::async::Task<Result<ReplyOf<Request>>> WebServiceManager::request(
    const Request& request, utils::event_loop::AsyncContext* context,
    utils::network::AddressFamily family, std::function<bool()> report_failure) {
    auto call = co_await with_token<ReplyOf<Request>>(
        [this, &request, context, family](std::string token) {
            return send(request, context, family, std::move(token));
        },
        context, kRepeatWhenRefused<Request>);
    if (call.sent && !call.result && (!report_failure || report_failure())) {
        emit(call.result.error());
    }
    co_return std::move(call.result);
}

template <ManagedService Request>
utils::async::Task<Result<ReplyOf<Request>>> WebServiceManager::send(
    const Request& request, utils::event_loop::AsyncContext* context,
    utils::network::AddressFamily family, std::string token) {
    auto result = co_await client_.request(request, context, family, std::move(token));
    if (result) {
        mark_infrastructure_alive(*infrastructure_.record);
        co_return std::move(result);
    }
    co_return std::unexpected(co_await after_failure(std::move(result.error()), context));
}

template <class Reply, class Call>
utils::async::Task<WebServiceManager::TokenCall<Reply>> WebServiceManager::with_token(
    Call call, utils::event_loop::AsyncContext* context, bool repeat) {
    authentication::TokenResult token = co_await token_for(context);
    if (!token) {
        co_return TokenCall<Reply>{
            std::unexpected(authentication_error(token.error(), *infrastructure_.record)), false};
    }
    if (stopping_) {
        co_return TokenCall<Reply>{std::unexpected(stopping_error()), false};
    }
    std::string sent = *token;
    Result<Reply> result = co_await call(std::move(*token));
    if (result || result.error().category != error_category::kForbidden) {
        co_return TokenCall<Reply>{std::move(result), true};
    }
    tokens_.refused(sent);
    if (repeat) {
        token = co_await token_for(context);
        // Without a new token the refusal stands.
        if (token && !stopping_) {
            result = co_await call(std::move(*token));
        }
    }
    co_return TokenCall<Reply>{std::move(result), true};
}

}  // namespace web_service
