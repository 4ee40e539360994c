/*
 * Maps a Method to the text that BaseRequest::head() puts at the start of the request line.
 */
#include "engine/network/http/method.h"

#include <array>

namespace network::http {

std::string_view httpMethodName(Method method) {
    // Entries stand in enumerator order, since the method's number is the index.
    static constexpr std::array<std::string_view, 9> kNames = {
        "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH",
    };
    const auto index = static_cast<std::int32_t>(method);
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) {
        return "Unknown";
    }
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace network::http
