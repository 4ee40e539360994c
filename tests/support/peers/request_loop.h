// Internal to the peers: answering the HTTP requests of one connection in
// turn.
#pragma once

#include <openssl/ssl.h>

#include <functional>

#include "support/peers/connection_stream.h"
#include "support/peers/http_peer.h"
#include "support/peers/stop_signal.h"

namespace zelto_test::peers::detail {

// Sends the reply to one request; false when the connection must end.
using Answer = std::function<bool(ConnectionStream& stream, RecordedRequest& request)>;

// Reads the requests of the connection on `fd` (TLS with `tls`, else plain)
// one after the other and hands each to `answer`, until it returns false,
// the client leaves, the peer stops or the bytes are no request. The stream,
// and with it the TLS close notification, ends before this returns.
void serve_requests(int fd, SSL_CTX* tls, const StopSignal& stop, const Answer& answer);

// Sends `reply` piece by piece (reply_pieces), waiting out its delays, and no
// more than its cut_after bytes; false when it did not go out whole (cut,
// stopped, or the client left).
bool send_reply(ConnectionStream& stream, const Reply& reply, const StopSignal& stop);

}  // namespace zelto_test::peers::detail
