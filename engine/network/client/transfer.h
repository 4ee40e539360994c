// Moving one request and one response across a connection that stands.
//
// wait_for_request writes the serialised request through a write buffer of
// the options' size, reading each piece from the request afresh: after a
// partial write the unsent tail is given back to the request (seek) and comes
// again at the start of the next piece. A request that shows its bytes in
// place (BaseRequest::pieces) on a socket that gathers writes is sent from
// them instead, without the copy, in writes as large as the socket takes. wait_for_response reads
// into a buffer of the options' size and feeds the response parser until the response is complete,
// fails, or the peer ends the stream.
//
// Neither has a time limit of its own: the exchange runs them under a
// deadline (SessionOptions::transfer_timeout_ms) or the caller's context ends
// them. Errors: 4 cancelled, 3 timed out, 2 for a failed write or read, a
// response that cannot be parsed, one that ends early, or one that the
// response object refused. Writing and Reading are reported to on_event once
// per request and per response.
//
// wait_for_request also tells whether any byte of the request went out: from
// then on the peer may have acted on it, so the client never sends it again.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/network/client/session_options.h"
#include "engine/network/http/error.h"
#include "engine/network/http/method.h"
#include "engine/network/http/request.h"
#include "engine/network/http/response.h"
#include "engine/network/socket/connection.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network::http {

struct RequestOutcome {
    std::optional<Error> error;
    // At least one byte of the request was handed to the socket.
    bool written = false;
};

utils::async::Task<RequestOutcome> wait_for_request(BaseRequest& request, Connection& connection,
                                                    const SessionOptions& options,
                                                    utils::event_loop::AsyncContext* context);

struct ResponseOutcome {
    std::optional<Error> error;
    // The connection may carry the next exchange: the response ended where
    // its framing said, nothing was read behind it, and the peer did not ask
    // to close ("Connection: close" in any case).
    bool reusable = false;
};

// `method` is the request's: the answer to HEAD has no body.
utils::async::Task<ResponseOutcome> wait_for_response(BaseResponse& response, Method method,
                                                      Connection& connection,
                                                      const SessionOptions& options,
                                                      utils::event_loop::AsyncContext* context);

}  // namespace network::http
