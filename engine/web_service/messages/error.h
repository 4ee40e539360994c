// web_service::Error: the one failure value of the web-service layer, and
// web_service::Result<T>, what every web-service operation returns (its value
// or an Error). An error carries a category (what kind of failure), a message
// for the log and a code: the compact index of the catalogue event that reports
// the failure (event::compact_index), never a raw public id.
//
// Categories and the codes they travel with:
//   0 communication   no host, time-out, lost connection, system, empty
//                     response, infrastructure down
//   1 serialization   writing the request or reading the reply as JSON
//   2 cipher          sealing the request or opening the reply envelope
//   3 bad request     status 400
//   4 logical         URL building, an unexpected status, no address family
//   5, 6 authentication (6: status 403 or an invalid token)
//   7 cancelled       whatever was cancelled
#pragma once

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <string>

namespace web_service {

namespace error_category {
inline constexpr std::int32_t kCommunication = 0;
inline constexpr std::int32_t kSerialization = 1;
inline constexpr std::int32_t kCipher = 2;
inline constexpr std::int32_t kBadRequest = 3;
inline constexpr std::int32_t kLogical = 4;
inline constexpr std::int32_t kUnauthorized = 5;
inline constexpr std::int32_t kForbidden = 6;
inline constexpr std::int32_t kCancelled = 7;
}  // namespace error_category

// The category's fixed text ("communication error" ... "parsing cancelled"),
// or empty text for a value outside 0 to 7. The client's log line reads
// "response error <category text>: <message>".
std::string error_category_text(std::int32_t category);

struct Error {
    // Without `message` the message is the category's text; a given empty
    // text stays empty.
    Error(std::int32_t category, std::int32_t code,
          std::optional<std::string> message = std::nullopt);

    std::int32_t category = 0;
    std::string message;
    std::int32_t code = 0;
    // The HTTP status that made the failure; 0 when no answer came.
    std::uint16_t http_status = 0;

    friend bool operator==(const Error&, const Error&) = default;
};

// Writes the message only, without category or code.
std::ostream& operator<<(std::ostream& out, const Error& error);

// Asking a failed result for its value throws
// std::bad_expected_access<web_service::Error> with a copy of the error.
template <class T>
using Result = std::expected<T, Error>;

}  // namespace web_service
