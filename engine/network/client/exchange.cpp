#include "engine/network/client/exchange.h"

#include "engine/network/client/address_resolution.h"
#include "engine/network/client/connection_key.h"
#include "engine/network/client/step_deadline.h"
#include "engine/network/client/transfer.h"
#include "engine/network/socket/socket_creators.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/network/socket/socket_operations.h"

namespace network::http {

namespace {

using utils::event_loop::ResumeReason;

void drop_claimed(ConnectionClaim& claim) {
    if (Connection* connection = claim.get()) {
        connection->drop();
    }
}

// True when the failure may come from a peer that closed the connection
// while it sat idle in the pool: nothing of an answer arrived, and the
// caller did not stop the request.
bool stale_connection_failure(const std::optional<Error>& error, const BaseResponse& response) {
    return error && error->code == ErrorCode::SocketError && response.status() == 0 &&
           response.raw_head().empty();
}

}  // namespace

ErrorTask prepare_address(SessionOptions* options, const Url& url,
                          utils::event_loop::AsyncContext* context) {
    if (!options->host) {
        options->host = std::string(url.host());
    }
    if (!options->port) {
        options->port = url.port();
    }
    if (options->address) {
        co_return std::nullopt;
    }
    StepDeadline deadline(context, options->resolve_timeout_ms);
    const ResumeReason reason = co_await resolve_host(*options, deadline.context());
    co_return error_from_reason(reason, ErrorCode::NoKnownHost);
}

ErrorTask exchange(ConnectionClaim& claim, BaseRequest& request, BaseResponse& response,
                   SessionOptions* options, utils::event_loop::AsyncContext* context) {
    Connection* connection = claim.get();
    if (connection == nullptr || !connection->socket ||
        connection->socket->state(false) == BaseSocket::State::Closed) {
        drop_claimed(claim);
        co_return Error(ErrorCode::SocketError, "socket connection is broken");
    }
    if (connection->socket->state(false) == BaseSocket::State::Pending) {
        StepDeadline deadline(context, options->connect_timeout_ms);
        const ResumeReason reason =
            co_await connect_socket(*connection, *options, deadline.context());
        if (reason != ResumeReason::Ok) {
            drop_claimed(claim);
            co_return error_from_reason(reason, ErrorCode::SocketError);
        }
    }
    StepDeadline deadline(context, options->transfer_timeout_ms, true);
    if (std::optional<Error> error =
            co_await wait_for_request(request, *claim.get(), *options, deadline.context())) {
        drop_claimed(claim);
        co_return error;
    }
    if (claim.get() == nullptr) {
        co_return Error(ErrorCode::SocketError);
    }
    ResponseOutcome outcome = co_await wait_for_response(response, request.method(), *claim.get(),
                                                         *options, deadline.context());
    if (outcome.error || !outcome.reusable) {
        drop_claimed(claim);
    }
    co_return outcome.error;
}

ErrorTask request_on_new_connection(BaseRequest& request, BaseResponse& response,
                                    SessionOptions* options,
                                    utils::event_loop::AsyncContext* context) {
    SocketFactory* factory = options->factory;
    ConnectionClaim claim(
        factory->emplace_connection(connection_key(request.url()), options->family));
    if (std::optional<Error> error = co_await prepare_address(options, request.url(), context)) {
        co_return error;  // the claim's release drops the entry, which has no socket
    }
    ensure_default_socket_creators();
    Connection* connection = claim.get();
    if (!connection->socket) {
        connection->socket = factory->create_socket(request.url().scheme(), *options);
        if (!connection->socket) {
            co_return Error(ErrorCode::UnknownError, "cannot create connection");
        }
        connection->peer_family = options->address->family();
    }
    co_return co_await exchange(claim, request, response, options, context);
}

ErrorTask request_on_temporary_connection(BaseRequest& request, BaseResponse& response,
                                          SessionOptions* options,
                                          utils::event_loop::AsyncContext* context) {
    if (std::optional<Error> error = co_await prepare_address(options, request.url(), context)) {
        co_return error;
    }
    ensure_default_socket_creators();
    SocketPtr socket = options->factory->create_socket(request.url().scheme(), *options);
    if (!socket) {
        co_return Error(ErrorCode::UnknownError, "failed to create socket");
    }
    Connection temporary(std::move(socket));
    ConnectionClaim claim(temporary);
    co_return co_await exchange(claim, request, response, options, context);
}

ErrorTask attemptOnce(BaseRequest& request, BaseResponse& response, SessionOptions* options,
                      utils::event_loop::AsyncContext* context) {
    Connection* pooled =
        options->factory->find_connection(connection_key(request.url()), options->family);
    if (pooled == nullptr) {
        co_return co_await request_on_new_connection(request, response, options, context);
    }
    if (pooled->in_use != nullptr) {
        co_return co_await request_on_temporary_connection(request, response, options, context);
    }
    std::optional<Error> error;
    {
        ConnectionClaim claim(*pooled);
        error = co_await exchange(claim, request, response, options, context);
    }
    if (stale_connection_failure(error, response)) {
        request.rewind();
        response.reset();
        co_return co_await attemptOnce(request, response, options, context);
    }
    co_return error;
}

}  // namespace network::http
