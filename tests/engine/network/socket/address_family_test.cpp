// The engine's address families against the system's, the IP versions that
// records and replies carry, and their log names.
#include "engine/network/socket/address_family.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <utility>

#include "engine/network/probes/address_family_name.h"

namespace {

using utils::network::AddressFamily;

// A value naming none of the families: it must count as IPv6 everywhere.
constexpr AddressFamily kUnnamed = static_cast<AddressFamily>(5);

// The stored numbers are pinned because they are not all the system's own: on Linux AF_INET6 is
// 10, not 23, so a plain cast between the two enumerations would go wrong for IPv6.
TEST(AddressFamily, KeepsTheNumbersRecordsAndLogsUse) {
    EXPECT_EQ(std::to_underlying(AddressFamily::Any), 0);
    EXPECT_EQ(std::to_underlying(AddressFamily::IPv4), 2);
    EXPECT_EQ(std::to_underlying(AddressFamily::IPv6), 23);
}

TEST(AddressFamily, NativeFamiliesBothWays) {
    struct Case {
        AddressFamily family;
        int native;
        const char* name;
    };
    const Case cases[] = {
        {AddressFamily::Any, AF_UNSPEC, "unspecified"},
        {AddressFamily::IPv4, AF_INET, "ipv4"},
        {AddressFamily::IPv6, AF_INET6, "ipv6"},
        {kUnnamed, AF_INET6, "ipv6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_underlying(c.family));
        EXPECT_EQ(utils::network::native_family(c.family), c.native);
        EXPECT_EQ(utils::network::address_family_name(c.family), c.name);
    }
    // The way back has a different fallback: a system family the engine does not know, such as
    // AF_UNIX, becomes Any, while an unknown engine value became AF_INET6 above. A round trip
    // therefore does not restore kUnnamed.
    EXPECT_EQ(utils::network::engine_family(AF_INET), AddressFamily::IPv4);
    EXPECT_EQ(utils::network::engine_family(AF_INET6), AddressFamily::IPv6);
    EXPECT_EQ(utils::network::engine_family(AF_UNIX), AddressFamily::Any);
}

TEST(AddressFamily, IpVersionsFourAndSixAreTheirFamiliesAnyOtherIsAny) {
    // The rows 2 and 23 are the enumeration's own numbers. They must give Any, so casting the
    // version to AddressFamily would fail here: 2 would turn into IPv4.
    const std::pair<std::uint32_t, AddressFamily> table[] = {
        {4, AddressFamily::IPv4}, {6, AddressFamily::IPv6}, {0, AddressFamily::Any},
        {2, AddressFamily::Any},  {23, AddressFamily::Any}, {46, AddressFamily::Any},
    };
    for (const auto& [version, family] : table) {
        EXPECT_EQ(utils::network::address_family_of_ip_version(version), family) << version;
    }
}

}  // namespace
