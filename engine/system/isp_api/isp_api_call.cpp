/*
 * Carries out one provider call from prepared endpoint to stored record. The outer coroutine picks
 * the start or end endpoint of the run, awaits the exchange and hands the outcome to the response
 * code, which fills the test's record and, after a start call, may complete the end call in the
 * same run. The inner coroutine does the network part: it logs the request with secrets masked,
 * sets a deadline and times the exchange. Failures travel as values in the outcome, so a failed
 * call is recorded like an answered one.
 */
#include "engine/system/isp_api/isp_api_call.h"

#include <chrono>
#include <utility>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/step_deadline.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/time.h"
#include "engine/system/isp_api/log_masking.h"

namespace isp_api {

namespace {

using network::http::Method;

void log_request(const web_service::UrlEndpoint& endpoint) {
    auto& log = logging::loggers::step();
    // Checked first so that the masked texts, which mean parsing and copying the payload, are not
    // built when debug logging is off.
    if (!log->should_log(spdlog::level::debug)) {
        return;
    }
    const std::string url = url_for_log(endpoint.url.text());
    const std::string headers = headers_for_log(endpoint.headers);
    if (endpoint.method == Method::Post) {
        log->debug("request to {} (header: {}) with payload {}", url, headers,
                   body_for_log(endpoint.payload));
    } else {
        log->debug("request to {} (header: {})", url, headers);
    }
}

}  // namespace

// The endpoint and session are taken by value, so they live in the coroutine's frame and stay
// valid across each suspension. A zero or negative time-out selects the default bound.
utils::async::Task<IspApiExchange> sendIspApiCall(web_service::UrlEndpoint endpoint,
                                                  utils::network::AddressFamily family,
                                                  utils::event_loop::AsyncContext* context,
                                                  network::http::SessionOptions session) {
    const auto started = std::chrono::steady_clock::now();
    // Refused before anything is logged or sent; the result still carries the short time measured
    // so far.
    if (endpoint.method != Method::Get && endpoint.method != Method::Post) {
        co_return IspApiExchange{.outcome = std::unexpected(
                                     network::http::Error(network::http::ErrorCode::UnknownError)),
                                 .durationMicros = utils::elapsed_microseconds(started)};
    }

    // Family, headers and retry count are overwritten whatever the caller put in the session; its
    // other options pass through unchanged.
    session.family = family;
    session.headers = network::http::HeaderMap(endpoint.headers.begin(), endpoint.headers.end());
    session.retry_count = 0;
    // The whole exchange runs under one deadline, so no stage of it (a silent
    // provider above all) can hold the step beyond the call's time-out.
    network::http::StepDeadline deadline(
        context, endpoint.timeout > 0 ? endpoint.timeout : kDefaultCallTimeoutMs);

    log_request(endpoint);
    IspApiOutcome outcome;
    if (endpoint.method == Method::Post) {
        // The exchange runs under the deadline's context and not the caller's own, as otherwise
        // the time-out would not apply to it.
        outcome = co_await network::http::postBody(endpoint.url, endpoint.payload, session,
                                                   deadline.context());
    } else {
        outcome = co_await network::http::perform(endpoint.url, session, deadline.context());
    }
    co_return IspApiExchange{.outcome = std::move(outcome),
                             .durationMicros = utils::elapsed_microseconds(started)};
}

utils::async::Task<bool> runIspApiCall(IspApiCall call, web_service::IspApiRun& run,
                                       zelto::pimpl::TestIspApi& test,
                                       utils::event_loop::AsyncContext* context,
                                       network::http::SessionOptions session) {
    const std::optional<web_service::UrlEndpoint>& endpoint =
        call == IspApiCall::Start ? run.start : run.end;
    // Only the presence of the endpoint is tested, not endReady. Before an end call the caller
    // must check should_run_end_call, because until then the prepared URL is empty.
    if (!endpoint) {
        co_return false;
    }
    // A copy: the start call's reply rewrites run.end while the record is built.
    const web_service::UrlEndpoint sent = *endpoint;
    IspApiExchange exchange =
        co_await sendIspApiCall(sent, run.family, context, std::move(session));
    auto& destination = call == IspApiCall::Start ? test.apiStartResp : test.apiEndResp;
    // The copy is passed as the endpoint, so the record shows the URL and method that were really
    // sent.
    onIspApiResponse(call, destination, exchange.outcome, exchange.durationMicros, sent, run);
    co_return true;
}

}  // namespace isp_api
