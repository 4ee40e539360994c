// One attempt of a request: choosing or opening a connection, preparing the
// peer's address, and the exchange of one request and one response on it.
//
// Connections come from the pool of the options' socket factory, keyed by
// the URL's scheme and authority and the options' family:
//   - none fits: a new pool entry is made and claimed, the address is
//     prepared, a socket is created and the exchange runs on it;
//   - the fitting one is claimed by another exchange in flight: a temporary
//     connection of its own, destroyed after one exchange;
//   - an idle one: it is claimed, reused, and released afterwards. One that
//     has anything to read while idle (the peer closed or reset it) is
//     dropped before use; one that fails before any byte of the request went
//     out is replaced by a new connection for the same attempt.
// A connection stays pooled only after a complete exchange whose response
// allows it (see ResponseOutcome); any failure drops it, since it may still
// hold unread bytes.
//
// Every attempt reports whether any byte of its request went out: such a
// request may have reached the peer, which may have acted on it, so neither
// this attempt nor the retry of sendWithRetry sends it again.
//
// Errors: 1 the host did not resolve; 2 socket error ("socket connection is
// broken" for a pooled socket found closed); 3 a time limit ran out; 4 the
// caller's context was cancelled; 9 "cannot create connection" or "failed to
// create socket".
#pragma once

#include <optional>

#include "engine/network/client/session_options.h"
#include "engine/network/http/error.h"
#include "engine/network/http/request.h"
#include "engine/network/http/response.h"
#include "engine/network/socket/connection.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network::http {

using ErrorTask = utils::async::Task<std::optional<Error>>;

struct AttemptResult {
    std::optional<Error> error;
    // Some byte of the request went out on a socket.
    bool request_written = false;
};

using AttemptTask = utils::async::Task<AttemptResult>;

AttemptTask attemptOnce(BaseRequest& request, BaseResponse& response, SessionOptions* options,
                        utils::event_loop::AsyncContext* context);

AttemptTask request_on_new_connection(BaseRequest& request, BaseResponse& response,
                                      SessionOptions* options,
                                      utils::event_loop::AsyncContext* context);

AttemptTask request_on_temporary_connection(BaseRequest& request, BaseResponse& response,
                                            SessionOptions* options,
                                            utils::event_loop::AsyncContext* context);

// Fills the options' host and port from the URL where absent, then, unless an
// address is already set, resolves the host within resolve_timeout_ms.
ErrorTask prepare_address(SessionOptions* options, const Url& url,
                          utils::event_loop::AsyncContext* context);

// Connects the claimed connection when it is new (within connect_timeout_ms,
// TLS handshake included), writes the request and reads the response (within
// transfer_timeout_ms when set). The claim is cleared when the connection is
// dropped.
AttemptTask exchange(ConnectionClaim& claim, BaseRequest& request, BaseResponse& response,
                     SessionOptions* options, utils::event_loop::AsyncContext* context);

}  // namespace network::http
