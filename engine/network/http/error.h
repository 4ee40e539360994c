// network::http::Error: how the HTTP client reports a failure, as a value.
// Fallible operations return std::optional<Error> (empty on success) or
// std::expected<T, Error>; none of them throws for bad input.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/runtime/async/resume_reason.h"

namespace network::http {

// The client's error codes. Any other value is allowed and has an empty text.
enum class ErrorCode : std::int32_t {
    InvalidUrl = 0,
    NoKnownHost = 1,
    SocketError = 2,
    Timeout = 3,
    Cancelled = 4,
    ParsingError = 5,
    InputStream = 6,
    OutputStream = 7,
    ConnectionLost = 8,
    UnknownError = 9,
    RedirectError = 10,
};

// The standard text of a code: "invalid url", "no known host", "socket error",
// "timeout", "cancelled", "parsing error", "input stream", "output stream",
// "connection lost", "unknown error", "redriect error" (sic); empty for any
// other value.
std::string_view errorText(ErrorCode code);

struct Error {
    // Keeps `message` when given, else the code's standard text.
    explicit Error(ErrorCode code, std::optional<std::string> message = std::nullopt);

    ErrorCode code;
    std::string message;

    friend bool operator==(const Error&, const Error&) = default;
};

// Writes the message only.
std::ostream& operator<<(std::ostream& out, const Error& error);

// The error for the reason that ended an await: none for Ok, Cancelled for
// Interrupted, Timeout for Timeout, `failed` for Error, UnknownError for any
// other value; the message is the code's standard text.
std::optional<Error> error_from_reason(utils::event_loop::ResumeReason reason, ErrorCode failed);

}  // namespace network::http
