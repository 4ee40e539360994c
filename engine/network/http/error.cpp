/*
 * Turns error codes and the reasons that end an await into Error values with a readable message.
 * error_from_reason picks the code for an await that ended; the Error constructor then takes its
 * text from errorText unless the caller gave a message.
 */
#include "engine/network/http/error.h"

#include <array>
#include <utility>

namespace network::http {

namespace {

// Indexed by the numeric ErrorCode, so the order must follow the enumerators.
constexpr std::array<std::string_view, 11> kErrorTexts = {
    "invalid url",     "no known host", "socket error",   "timeout",
    "cancelled",       "parsing error", "input stream",   "output stream",
    "connection lost", "unknown error", "redriect error",
};

}  // namespace

std::string_view errorText(ErrorCode code) {
    const auto index = static_cast<std::int32_t>(code);
    // Tested while signed: -1 and 11 both return an empty view instead of indexing outside the
    // table.
    if (index < 0 || index >= static_cast<std::int32_t>(kErrorTexts.size())) {
        return {};
    }
    return kErrorTexts[static_cast<std::size_t>(index)];
}

// An empty string passed as the message is kept; only nullopt selects the standard text.
Error::Error(ErrorCode code, std::optional<std::string> message)
    : code(code), message(message ? std::move(*message) : std::string(errorText(code))) {}

std::ostream& operator<<(std::ostream& out, const Error& error) {
    return out << error.message;
}

std::optional<Error> error_from_reason(utils::event_loop::ResumeReason reason, ErrorCode failed) {
    using utils::event_loop::ResumeReason;
    switch (reason) {
        case ResumeReason::Ok:
            return std::nullopt;
        case ResumeReason::Interrupted:
            return Error(ErrorCode::Cancelled);
        case ResumeReason::Timeout:
            return Error(ErrorCode::Timeout);
        case ResumeReason::Error:
            return Error(failed);
        default:
            return Error(ErrorCode::UnknownError);
    }
}

}  // namespace network::http
