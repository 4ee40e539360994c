// network::http::SessionOptions: the options of one HTTP request: the socket
// options of its connection plus the time limits, the retry count, the
// headers added to every request and the HTTP version. The pipeline takes
// its own copy per request and fills host, port and address there, so the
// caller's record is never changed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/network/http/defaults.h"
#include "engine/network/http/headers.h"
#include "engine/network/socket/socket_options.h"

namespace network::http {

struct SessionOptions : utils::network::SocketOptions {
    // Bounds the connect and the TLS handshake of a new connection.
    std::int64_t connect_timeout_ms = defaults::kConnectTimeout.count();
    // Bounds the name resolution.
    std::int64_t resolve_timeout_ms = defaults::kResolveTimeout.count();
    // Bounds writing the request and reading the whole response, once the
    // connection stands; 0 leaves them unbounded (a stalled peer then keeps the
    // exchange until the caller's context ends it).
    std::int64_t transfer_timeout_ms = 0;
    // At most retry_count + 1 attempts. Only an attempt that failed before
    // any byte of the request went out is retried, and a cancelled one never.
    std::uint16_t retry_count = defaults::kRetryCount;
    // Set on every request (inserted, or overwriting the value of the same
    // name, ignoring case).
    HeaderMap headers;
    std::int32_t version_minor = defaults::kVersionMinor;
    std::int32_t version_major = defaults::kVersionMajor;
};

}  // namespace network::http
