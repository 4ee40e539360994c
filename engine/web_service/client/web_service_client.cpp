/*
 * Carries one web-service call from an address family and a body builder to the sealed reply text.
 * exchange drives the path: it resolves the family, possibly waiting on the shared family check,
 * then picks the URL, pool and options for the resolved family and posts the body. Each step that
 * fails ends the call with an Error, so later steps can rely on earlier results. The request
 * templates in the header wrap exchange with the typed body and reply.
 */
#include "engine/web_service/client/web_service_client.h"

#include <utility>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/client/endpoints.h"
#include "engine/web_service/client/exchange_errors.h"

namespace web_service {

using utils::async::Task;
using utils::event_loop::AsyncContext;
using utils::event_loop::ResumeReason;

WebServiceClient::WebServiceClient(AsyncContext* parent,
                                   std::optional<std::string> override_base_url,
                                   std::int64_t request_timeout_ms)
    : AsyncContext(parent),
      override_base_url_(std::move(override_base_url)),
      request_timeout_ms_(request_timeout_ms) {
    if (override_base_url_) {
        logging::loggers::web_service()->warn("Using override url {}", *override_base_url_);
    }
    // Fills the three pool pointers, which would otherwise be null when connection_pool first
    // hands one out.
    reset_connections();
}

// Cancelling in the destructor body matters: family_check_ and the pools still exist here, while
// the base class destructor runs only after they are gone.
WebServiceClient::~WebServiceClient() {
    // A family check still probing waits under this context.
    cancel(ResumeReason::Interrupted);
}

std::expected<network::Url, std::string> WebServiceClient::build_url(
    utils::network::AddressFamily family, std::string_view service) const {
    // With an override the family has no influence on the URL, but it still selects the pool and
    // the session's family.
    std::string text = override_base_url_.value_or(built_in_base_url(family));
    text += '/';
    text += service;
    return network::Url::parse(std::move(text));
}

WebServiceClient::ConnectionPool WebServiceClient::connection_pool(
    utils::network::AddressFamily family) const {
    if (family == utils::network::AddressFamily::Any) {
        return pool_any_;
    }
    if (family == utils::network::AddressFamily::IPv4) {
        return pool_ipv4_;
    }
    return pool_ipv6_;
}

network::http::SessionOptions WebServiceClient::session_options(
    utils::network::AddressFamily family, const ConnectionPool& pool) const {
    network::http::SessionOptions options;
    options.family = family;
    options.retry_count = 1;
    options.headers.emplace("Content-Type", "application/json");
    options.resolve_timeout_ms = request_timeout_ms_;
    options.connect_timeout_ms = request_timeout_ms_;
    // Unbounded by default: a service that accepts and never answers would
    // hold the caller (the engine start among them) for good.
    options.transfer_timeout_ms = request_timeout_ms_;
    // A raw pointer: the options do not keep the pool alive, so the caller must hold its shared
    // pointer until the exchange has ended.
    options.factory = pool.get();
    return options;
}

std::int64_t WebServiceClient::transfer_timeout_ms(std::string_view service) const {
    // With a request time-out of 5000 ms, "saveResult" gets 15000 ms and every other service 5000
    // ms.
    if (service == Service<save_result::Request>::name) {
        return request_timeout_ms_ + kResultAnswerAllowanceMs;
    }
    return request_timeout_ms_;
}

void WebServiceClient::reset_connections() {
    pool_any_ = std::make_shared<network::SocketFactory>();
    pool_ipv4_ = std::make_shared<network::SocketFactory>();
    pool_ipv6_ = std::make_shared<network::SocketFactory>();
}

void WebServiceClient::restart_ip_family_check(
    std::optional<utils::network::AddressFamily> local_families) {
    local_families_ = local_families;
    // Lets a call that waited on an earlier check notice that a newer one has been started.
    ++family_checks_;
    family_check_.restart(network::FamilyCheckClient{this, override_base_url_, request_timeout_ms_},
                          local_families);
}

Task<Result<utils::network::AddressFamily>> WebServiceClient::resolve_family(
    utils::network::AddressFamily family) {
    if (family != utils::network::AddressFamily::Any) {
        co_return family;
    }
    co_return co_await wait_ip_families();
}

Task<Result<utils::network::AddressFamily>> WebServiceClient::wait_ip_families() {
    auto* check = family_check_.current();
    if (check == nullptr) {
        co_return utils::network::AddressFamily::Any;
    }
    // Read before suspending, because another call may restart the check during the wait. If two
    // calls wait on check 1 and it fails, the first to resume starts check 2; the second then sees
    // 2 instead of 1 and joins that check rather than starting a third.
    const std::uint64_t awaited = family_checks_;
    network::AvailableFamilies found = co_await *check;
    if (!found && found.error() == ResumeReason::Error) {
        if (family_checks_ == awaited) {
            restart_ip_family_check(local_families_);
        }
        // Asks for the current check again, since the earlier pointer refers to the one that
        // failed. There is one such second wait per call; a further failure falls through to the
        // errors below.
        found = co_await *family_check_.current();
    }
    if (found) {
        co_return *found;
    }
    // An interrupted wait is reported as a cancellation, which the manager neither logs nor
    // follows with an infrastructure check.
    if (found.error() == ResumeReason::Interrupted) {
        co_return std::unexpected(Error(error_category::kCancelled,
                                        event::compact_index(zelto::ZeltoEventNetworkWsErrorCancel),
                                        "ip families check cancelled"));
    }
    co_return std::unexpected(Error(error_category::kLogical,
                                    event::compact_index(zelto::ZeltoEventNetworkWsErrorSystem),
                                    "no ip families availables"));
}

Task<Result<std::string>> WebServiceClient::exchange(std::string_view service,
                                                     BodyBuilder build_body, AsyncContext* context,
                                                     utils::network::AddressFamily family) {
    // Everything below uses the resolved family, not the argument, so that URL, pool and options
    // agree.
    const Result<utils::network::AddressFamily> resolved = co_await resolve_family(family);
    if (!resolved) {
        co_return std::unexpected(resolved.error());
    }
    auto url = build_url(*resolved, service);
    if (!url) {
        co_return std::unexpected(url_error(std::move(url.error())));
    }
    // The exchange keeps the pool alive even if the client's pools are reset
    // meanwhile.
    const ConnectionPool pool = connection_pool(*resolved);
    network::http::SessionOptions options = session_options(*resolved, pool);
    // Replaces the plain request time-out set by session_options with the one for this service.
    options.transfer_timeout_ms = transfer_timeout_ms(service);
    logging::loggers::web_service()->debug("request to {}", url->text());

    // Built only once the family and URL are settled, so a call that fails earlier never builds a
    // body. Whatever the builder captured by reference must still be alive here, after the wait
    // for the family.
    auto body = build_body();
    if (!body) {
        co_return std::unexpected(std::move(body.error()));
    }
    auto response = co_await network::http::postBody(*url, std::move(*body), options, context);
    // No response at all is a transport error; a response that did arrive is judged by its status
    // and body below.
    if (!response) {
        co_return std::unexpected(transport_error(response.error()));
    }
    std::string text = response->body();
    if (auto error = status_error(response->status(), text)) {
        co_return std::unexpected(std::move(*error));
    }
    co_return std::move(text);
}

}  // namespace web_service
