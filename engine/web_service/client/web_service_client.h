// web_service::WebServiceClient: how the engine talks to its web service:
// the endpoint of each address family (or one override base URL for all),
// one pool of kept-alive connections per family, the check of which
// families reach the service, and the HTTP session of every call.
//
// A call (request) goes, in order:
//   1. resolve the family: IPv4 and IPv6 as given; Any waits for the family
//      check and takes the family it found (Any for both, IPv4, IPv6);
//   2. the URL: base + "/" + service name;
//   3. the pool and session options of the resolved family;
//   4. the body: request JSON (+ "token"), sealed;
//   5. one POST (at most one retry, after a failure before the request went
//      out; a request that went out is never sent twice);
//   6. the status mapping of exchange_errors.h, then the reply record.
// Every failure is an Error value. Waits run under the caller's context, so
// cancelling it ends the call with (7, ...WsErrorCancel).
//
// Loop-thread only. The client is a context of its own: the family check's
// probes wait under it, and destroying the client cancels them.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/network/client/session_options.h"
#include "engine/network/probes/ip_family_probes.h"
#include "engine/network/socket/address_family.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/client/request_bodies.h"
#include "engine/web_service/client/services.h"
#include "engine/web_service/messages/error.h"

namespace web_service {

// "saveResult" answers once the service has stored the result, which may
// take a while. The results-send step tells the host after 10 s that the
// upload is slow (its freeze event) and goes on waiting; the upload counts as
// failed only a full request time-out after that. A stalled service is still
// given up on, and the result queued.
inline constexpr std::int64_t kResultAnswerAllowanceMs = 10000;

class WebServiceClient : public utils::event_loop::AsyncContext {
public:
    // A pool of kept-alive connections. A running exchange holds its own
    // reference, so replacing the client's pools never cuts it off.
    using ConnectionPool = std::shared_ptr<network::SocketFactory>;
    using BodyBuilder = std::function<Result<std::string>()>;

    // `override_base_url` replaces the built-in endpoints for every family;
    // when given it is logged at warn level ("Using override url {}").
    // `request_timeout_ms` bounds each phase of every exchange. No family
    // check runs until restart_ip_family_check.
    WebServiceClient(utils::event_loop::AsyncContext* parent,
                     std::optional<std::string> override_base_url, std::int64_t request_timeout_ms);
    ~WebServiceClient() override;

    const std::optional<std::string>& override_base_url() const { return override_base_url_; }
    std::int64_t request_timeout_ms() const { return request_timeout_ms_; }

    // Base URL + "/" + service, parsed; the parser's text when it does not
    // parse. No slash is trimmed: an override ending in "/" gives "//".
    std::expected<network::Url, std::string> build_url(utils::network::AddressFamily family,
                                                       std::string_view service) const;

    // The pool of Any, IPv4, or (any other value) IPv6.
    ConnectionPool connection_pool(utils::network::AddressFamily family) const;

    // Default options with: the family, retry count 1, "Content-Type:
    // application/json", the request time-out for resolution, connect and
    // transfer, and the pool.
    network::http::SessionOptions session_options(utils::network::AddressFamily family,
                                                  const ConnectionPool& pool) const;

    // How long a call of `service` may take to send its request and read the
    // answer: the request time-out, and for "saveResult" one result-send
    // freeze interval more (see kResultAnswerAllowanceMs).
    std::int64_t transfer_timeout_ms(std::string_view service) const;

    // Three new empty pools. Call on every network change, before
    // restart_ip_family_check.
    void reset_connections();

    // Starts a new family check from the local availability (Any for both,
    // IPv4, IPv6, none) and keeps it in place of the previous one, which runs on for
    // whoever already waits on it.
    void restart_ip_family_check(std::optional<utils::network::AddressFamily> local_families);

    // A family other than Any at once; Any waits for the family check. Errors: (7,
    // ...Cancel, "ip families check cancelled"), (4, ...System, "no ip
    // families availables").
    utils::async::Task<Result<utils::network::AddressFamily>> resolve_family(
        utils::network::AddressFamily family);

    // The current family check's answer (Any when no check was ever started).
    // A check that found no family reaching the service (the service down
    // when it ran) is not the answer for good: the call that meets it starts
    // a new check from the same local families, unless one was started
    // meanwhile, and takes that one's answer. Otherwise the service coming
    // back would go unnoticed until the network changed, every call failing
    // without a connection.
    utils::async::Task<Result<utils::network::AddressFamily>> wait_ip_families();

    // One call of the service of `Request` without a token (authentication).
    // The request must outlive the task.
    template <TokenlessService Request>
    utils::async::Task<Result<ReplyOf<Request>>> request(const Request& request,
                                                         utils::event_loop::AsyncContext* context,
                                                         utils::network::AddressFamily family);

    // One call of the service of `Request` with `token` in its body.
    template <TokenService Request>
    utils::async::Task<Result<ReplyOf<Request>>> request(const Request& request,
                                                         utils::event_loop::AsyncContext* context,
                                                         utils::network::AddressFamily family,
                                                         std::string token);

    // Steps 1 to 6 up to the reply text: the body of a 200 with a body, still
    // sealed.
    utils::async::Task<Result<std::string>> exchange(std::string_view service,
                                                     BodyBuilder build_body,
                                                     utils::event_loop::AsyncContext* context,
                                                     utils::network::AddressFamily family);

private:
    std::optional<std::string> override_base_url_;
    std::int64_t request_timeout_ms_;
    network::IpFamilyCheck family_check_;
    // What the kept check started from, and how many checks were started.
    std::optional<utils::network::AddressFamily> local_families_;
    std::uint64_t family_checks_ = 0;
    ConnectionPool pool_any_;
    ConnectionPool pool_ipv4_;
    ConnectionPool pool_ipv6_;
};

template <TokenlessService Request>
utils::async::Task<Result<ReplyOf<Request>>> WebServiceClient::request(
    const Request& request, utils::event_loop::AsyncContext* context,
    utils::network::AddressFamily family) {
    auto text = co_await exchange(
        Service<Request>::name, [&request] { return build_request_body(request); }, context,
        family);
    if (!text) {
        co_return std::unexpected(std::move(text.error()));
    }
    co_return read_response_body<ReplyOf<Request>>(*text);
}

template <TokenService Request>
utils::async::Task<Result<ReplyOf<Request>>> WebServiceClient::request(
    const Request& request, utils::event_loop::AsyncContext* context,
    utils::network::AddressFamily family, std::string token) {
    // Lives in this frame until the exchange has built the body.
    const RequestWithToken<Request> body{request, std::move(token)};
    auto text = co_await exchange(
        Service<Request>::name, [&body] { return build_request_body(body); }, context, family);
    if (!text) {
        co_return std::unexpected(std::move(text.error()));
    }
    co_return read_response_body<ReplyOf<Request>>(*text);
}

}  // namespace web_service
