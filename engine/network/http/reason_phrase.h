// Standard reason phrases of HTTP status codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace network::http {

// The phrase of a registered status code between 100 and 511 ("OK", "Not
// Found", "I'm a Teapot"); "Unknown" for any other code, including the
// unassigned 306, 419, 420, 427, 430 and 509.
std::string_view httpReasonPhrase(std::uint16_t status);

}  // namespace network::http
