/*
 * Carries one HTTP request and its response over a pooled, new or temporary connection.
 * attemptOnce picks the path: an idle pooled connection is used directly, a busy one leads to a
 * temporary connection outside the pool, and none at all to a new pool entry. The last two first
 * settle host, port and address in the session options and then create a socket. The three paths
 * meet in exchange, which connects if needed, writes, reads and drops a connection that cannot be
 * reused. The options are filled in place, so an address found once serves later calls with the
 * same options.
 */
#include "engine/network/client/exchange.h"

#include <poll.h>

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

// Asks the claim at the moment of the call, because it can be empty after a wait; then there is
// nothing to drop.
void drop_claimed(ConnectionClaim& claim) {
    if (Connection* connection = claim.get()) {
        connection->drop();
    }
}

// An idle kept-alive connection has nothing to say: anything to read on it
// (the peer's close or reset, a TLS close alert, stray bytes) means the peer
// is done with it. Asked without waiting; a socket without a handle passes,
// and its exchange finds out.
bool quiet_while_idle(Connection& connection) {
    const int handle = connection.socket ? connection.socket->handle() : -1;
    if (handle < 0) {
        return true;
    }
    pollfd probe{.fd = handle, .events = POLLIN | POLLRDHUP, .revents = 0};
    // The zero timeout makes poll return at once: 0 means nothing to read, a positive count means
    // an event. A failed poll (-1) also counts as quiet and leaves the verdict to the exchange.
    return ::poll(&probe, 1, 0) <= 0;
}

// An idle pooled connection for the request, dropping those the peer has
// closed meanwhile; null when none is left.
Connection* pooled_connection(const BaseRequest& request, SessionOptions& options) {
    for (;;) {
        Connection* pooled =
            options.factory->find_connection(connection_key(request.url()), options.family);
        // The in_use test must come before the probe: on a busy connection readable data may
        // belong to the exchange in progress, and probing it would get that connection dropped.
        if (pooled == nullptr || pooled->in_use != nullptr || quiet_while_idle(*pooled)) {
            return pooled;
        }
        pooled->drop();
    }
}

}  // namespace

ErrorTask prepare_address(SessionOptions* options, const Url& url,
                          utils::event_loop::AsyncContext* context) {
    // Host and port come from the URL only where the options leave them unset, so preset values
    // decide where the connection goes.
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

AttemptTask exchange(ConnectionClaim& claim, BaseRequest& request, BaseResponse& response,
                     SessionOptions* options, utils::event_loop::AsyncContext* context) {
    Connection* connection = claim.get();
    // A pooled connection may have closed since it was chosen, so its state is checked before any
    // wait.
    if (connection == nullptr || !connection->socket ||
        connection->socket->state(false) == BaseSocket::State::Closed) {
        drop_claimed(claim);
        co_return AttemptResult{Error(ErrorCode::SocketError, "socket connection is broken")};
    }
    // Only a socket not yet connected passes through here; a kept-alive one goes straight to the
    // transfer. The connect deadline ends with this block, before the transfer's begins.
    if (connection->socket->state(false) == BaseSocket::State::Pending) {
        StepDeadline deadline(context, options->connect_timeout_ms);
        const ResumeReason reason =
            co_await connect_socket(*connection, *options, deadline.context());
        if (reason != ResumeReason::Ok) {
            drop_claimed(claim);
            co_return AttemptResult{error_from_reason(reason, ErrorCode::SocketError)};
        }
    }
    StepDeadline deadline(context, options->transfer_timeout_ms, true);
    RequestOutcome sent =
        co_await wait_for_request(request, *claim.get(), *options, deadline.context());
    // The written flag travels with the error because attemptOnce repeats a request only when it
    // is false.
    if (sent.error) {
        drop_claimed(claim);
        co_return AttemptResult{std::move(sent.error), sent.written};
    }
    // The claim can lose its connection during the write's wait, so it is asked again before
    // reading.
    if (claim.get() == nullptr) {
        co_return AttemptResult{Error(ErrorCode::SocketError), sent.written};
    }
    ResponseOutcome outcome = co_await wait_for_response(response, request.method(), *claim.get(),
                                                         *options, deadline.context());
    // A complete response on a connection that cannot be reused still succeeds: the connection is
    // dropped, but the result carries no error.
    if (outcome.error || !outcome.reusable) {
        drop_claimed(claim);
    }
    co_return AttemptResult{std::move(outcome.error), sent.written};
}

AttemptTask request_on_new_connection(BaseRequest& request, BaseResponse& response,
                                      SessionOptions* options,
                                      utils::event_loop::AsyncContext* context) {
    SocketFactory* factory = options->factory;
    // The entry is claimed before the first wait, so it stays held during the address lookup.
    ConnectionClaim claim(
        factory->emplace_connection(connection_key(request.url()), options->family));
    if (std::optional<Error> error = co_await prepare_address(options, request.url(), context)) {
        co_return AttemptResult{std::move(error)};  // the claim's release drops the entry
    }
    ensure_default_socket_creators();
    Connection* connection = claim.get();
    if (!connection->socket) {
        connection->socket = factory->create_socket(request.url().scheme(), *options);
        if (!connection->socket) {
            co_return AttemptResult{Error(ErrorCode::UnknownError, "cannot create connection")};
        }
        // The address is set here: prepare_address returned no error, so it was preset or has just
        // been found.
        connection->peer_family = options->address->family();
    }
    co_return co_await exchange(claim, request, response, options, context);
}

AttemptTask request_on_temporary_connection(BaseRequest& request, BaseResponse& response,
                                            SessionOptions* options,
                                            utils::event_loop::AsyncContext* context) {
    if (std::optional<Error> error = co_await prepare_address(options, request.url(), context)) {
        co_return AttemptResult{std::move(error)};
    }
    ensure_default_socket_creators();
    SocketPtr socket = options->factory->create_socket(request.url().scheme(), *options);
    if (!socket) {
        co_return AttemptResult{Error(ErrorCode::UnknownError, "failed to create socket")};
    }
    Connection temporary(std::move(socket));
    // Declared after the connection, the claim is destroyed before it.
    ConnectionClaim claim(temporary);
    co_return co_await exchange(claim, request, response, options, context);
}

AttemptTask attemptOnce(BaseRequest& request, BaseResponse& response, SessionOptions* options,
                        utils::event_loop::AsyncContext* context) {
    Connection* pooled = pooled_connection(request, *options);
    if (pooled == nullptr) {
        co_return co_await request_on_new_connection(request, response, options, context);
    }
    if (pooled->in_use != nullptr) {
        co_return co_await request_on_temporary_connection(request, response, options, context);
    }
    AttemptResult result;
    {
        // The claim ends with this block, so it no longer holds the connection when a retry
        // searches the pool.
        ConnectionClaim claim(*pooled);
        result = co_await exchange(claim, request, response, options, context);
    }
    // A kept-alive connection that broke before the request went out (the
    // peer closed it between the idle check and the write) cost nothing: the
    // attempt goes on on a new connection.
    if (result.error && result.error->code == ErrorCode::SocketError && !result.request_written) {
        request.rewind();
        response.reset();
        // The failed exchange has dropped its connection, so this search does not pick it again.
        // Errors on a new or temporary connection are returned without another attempt, which ends
        // the recursion.
        co_return co_await attemptOnce(request, response, options, context);
    }
    co_return result;
}

}  // namespace network::http
