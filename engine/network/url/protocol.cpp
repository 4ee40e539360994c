/*
 * Picks the transfer protocol for a scheme by exact comparison and derives the default port from
 * that protocol.
 */
#include "engine/network/url/protocol.h"

namespace network {

std::optional<zelto::ProtocolType> protocolFromScheme(std::string_view scheme) {
    if (scheme == "http") {
        return zelto::ProtocolType::Http;
    }
    if (scheme == "https") {
        return zelto::ProtocolType::Https;
    }
    if (scheme == "ws") {
        return zelto::ProtocolType::Ws;
    }
    if (scheme == "wss") {
        return zelto::ProtocolType::Wss;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    const std::optional<zelto::ProtocolType> protocol = protocolFromScheme(scheme);
    if (!protocol) {
        return std::nullopt;
    }
    // An unknown scheme has already returned, so whatever is not secure here is plain: "wss"
    // becomes Wss and gives 443, "ws" becomes Ws and gives 80.
    return test_manager::is_secure_protocol(*protocol) ? 443 : 80;
}

}  // namespace network

namespace test_manager {

bool is_secure_protocol(zelto::ProtocolType protocol) {
    return protocol == zelto::ProtocolType::Wss || protocol == zelto::ProtocolType::Https;
}

}  // namespace test_manager
