// The entry points of the engine's HTTP/1.1 client. Every one is a coroutine
// on the caller's event loop and takes the caller's context last: cancelling
// it ends every pending wait of the request with error 4 (cancelled), which
// is never retried.
//
// Failures are values (network::http::Error), never exceptions:
//   1 no known host      the host did not resolve
//   2 socket error       connect, TLS handshake, write or read failed; the
//                        response could not be parsed, ended early, or the
//                        response object refused it
//   3 timeout            resolution, connect or transfer ran past its limit
//   4 cancelled          the caller's context was cancelled
//   9 unknown error      no socket could be made for the scheme
//  10 redirect error     "location not found", "location url invalid",
//                        "exceeded max redirect"
// No status code is an error here: callers test the status themselves.
//
// Each request works on its own copy of the options (host, port and address
// are filled there), and every attempt of it goes to the address the first
// one found. Keep-alive is the default; see exchange.h for the connection
// pool.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/network/client/session_options.h"
#include "engine/network/http/error.h"
#include "engine/network/http/request.h"
#include "engine/network/http/response.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace network::http {

using ResponseTask = utils::async::Task<std::expected<Response, Error>>;

// The most requests followRedirects sends: the first and up to 9 redirects.
inline constexpr std::uint16_t max_redirect_requests = 10;

// A GET whose body is collected as text.
ResponseTask perform(const Url& url, const SessionOptions& options,
                     utils::event_loop::AsyncContext* context);

// A POST of `body`, with "Content-Length" set to its size (over any session
// header of that name).
ResponseTask postBody(const Url& url, std::string body, const SessionOptions& options,
                      utils::event_loop::AsyncContext* context);

// A GET into a response that the caller owns (one that counts or refuses the
// body, for instance).
utils::async::Task<std::optional<Error>> execute(const Url& url, BaseResponse& response,
                                                 const SessionOptions& options,
                                                 utils::event_loop::AsyncContext* context);

// GETs that follow redirect answers (301, 302, 303, 307, 308), whatever their
// method, to the "Location" resolved against the URL that was asked; a
// relative location is fine. The body of a redirect answer is not kept.
ResponseTask followRedirects(Url url, const SessionOptions& options,
                             utils::event_loop::AsyncContext* context);

// Attempts the request up to retry_count + 1 times; between attempts the
// request is rewound and the response reset. Only an attempt that failed
// before any byte of the request went out (resolution, connect, TLS
// handshake, a refused write) is followed by another: once sent, a request
// may have reached the peer, so its failure ends the request at once with
// "request not sent again, it went out before failing: <message>" on "http".
// When every attempt failed, "max request retry count reached
// (<retry_count>)" is logged on "http" and the last error returned.
utils::async::Task<std::optional<Error>> sendWithRetry(BaseRequest& request, BaseResponse& response,
                                                       SessionOptions options,
                                                       utils::event_loop::AsyncContext* context);

bool is_redirect_status(std::uint16_t status);

}  // namespace network::http
