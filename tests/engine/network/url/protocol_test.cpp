/*
 * Checks how a URL scheme is mapped to a protocol and a default port, and which protocols count as
 * secure.
 */
#include "engine/network/url/protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zelto::ProtocolType;

struct SchemeCase {
    std::string scheme;
    std::optional<ProtocolType> protocol;
    std::optional<std::uint16_t> port;
};

// The match is exact, with no case folding or trimming: "HTTP" and "https " with its trailing
// space give neither a protocol nor a port. Text that may vary has to be normalised before the
// lookup.
const std::vector<SchemeCase> kSchemes = {
    {"http", ProtocolType::Http, 80},     {"https", ProtocolType::Https, 443},
    {"ws", ProtocolType::Ws, 80},         {"wss", ProtocolType::Wss, 443},
    {"HTTP", std::nullopt, std::nullopt}, {"ftp", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},     {"https ", std::nullopt, std::nullopt},
};

TEST(ProtocolFromScheme, MapsTheFourSchemesExactly) {
    for (const SchemeCase& c : kSchemes) {
        // Names the scheme in the output of a failing row.
        SCOPED_TRACE(c.scheme);
        EXPECT_EQ(network::protocolFromScheme(c.scheme), c.protocol);
        EXPECT_EQ(network::default_port(c.scheme), c.port);
    }
}

TEST(IsSecureProtocol, OnlyTheTlsProtocols) {
    EXPECT_TRUE(test_manager::is_secure_protocol(ProtocolType::Https));
    EXPECT_TRUE(test_manager::is_secure_protocol(ProtocolType::Wss));
    EXPECT_FALSE(test_manager::is_secure_protocol(ProtocolType::Http));
    EXPECT_FALSE(test_manager::is_secure_protocol(ProtocolType::Ws));
    EXPECT_FALSE(test_manager::is_secure_protocol(ProtocolType::None));
    // A value cast from a plain number must come out as not secure, just like None.
    EXPECT_FALSE(test_manager::is_secure_protocol(static_cast<ProtocolType>(4005)));
}

}  // namespace
