// How one HTTP exchange with the web service becomes a web-service error.
//
//   outcome                        category         code (event)             message
//   status 403                     6 forbidden      ...WsErrorServer         category text
//   status 400                     3 bad request    ...WsErrorSystem         category text
//   status 200, empty body         0 communication  ...WsErrorNoData         "empty response"
//   any other status but 200       4 logical        ...WsErrorNoResponse     reason phrase
//   client error "cancelled"       7 cancelled      ...WsErrorCancel         the error's text
//   any other client error         0 communication  http_error_event(code)   the error's text
//   URL that does not parse        4 logical        ...WsErrorNoHost         the parser's text
//
// Redirections are not followed: a 301 is "Moved Permanently". A status
// without a registered phrase reads "Unknown".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/network/http/error.h"
#include "engine/web_service/messages/error.h"

namespace web_service {

// The event of a client error: no known host, timeout, cancelled and
// connection lost have events of their own; every other error is a system
// error.
std::int32_t http_error_event(network::http::ErrorCode code);

// The error of a response, or none for a 200 with a body (a reply to read).
std::optional<Error> status_error(std::uint16_t status, std::string_view body);

// The error of an exchange that got no response.
Error transport_error(const network::http::Error& error);

// The error of a service URL that does not parse.
Error url_error(std::string parser_text);

}  // namespace web_service
