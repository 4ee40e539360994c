// The per-family probe targets of the network-information request.
#include "engine/system/netinfo/family_probe.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scoped_env.h"

namespace {

// Checks a family's probe up to the point where it would run: targets built from an explicit host,
// targets whose host comes from the environment, and a FamilyProbe that holds such targets. No
// event loop is run here, so the expectations cover construction alone.
TEST(FamilyProbeTargetsTest, PortsAndUrlsOfATestHost) {
    const network::FamilyProbeTargets targets =
        network::FamilyProbeTargets::make(utils::network::AddressFamily::IPv6, "probe-v6.example");
    EXPECT_EQ(targets.allPorts, (std::vector<std::uint16_t>{80, 8080, 8081, 443, 8443}));
    EXPECT_EQ(targets.httpPorts, (std::vector<std::uint16_t>{80, 8080, 8081}));
    EXPECT_EQ(targets.httpsPorts, (std::vector<std::uint16_t>{443, 8443}));
    EXPECT_EQ(targets.httpUrl.text(), "http://probe-v6.example");
    EXPECT_EQ(targets.httpsUrl.text(), "https://probe-v6.example");
    EXPECT_EQ(targets.httpsUrl.host(), "probe-v6.example");
    // The URL text names no port, so port() is empty; the 443 that https implies is not filled in.
    EXPECT_FALSE(targets.httpsUrl.port());
    EXPECT_EQ(targets.family, utils::network::AddressFamily::IPv6);
}

TEST(FamilyProbeTargetsTest, EachFamilyHasItsOwnHost) {
    // Both variables are set before either lookup, so a family that read the other's variable
    // would give the wrong host below.
    zelto_test::ScopedEnv v4("ZELTO_PROBE_HOST_IPV4", "v4.test");
    zelto_test::ScopedEnv v6("ZELTO_PROBE_HOST_IPV6", "v6.test");
    EXPECT_EQ(network::familyProbeTargets(utils::network::AddressFamily::IPv4).httpUrl.host(),
              "v4.test");
    EXPECT_EQ(network::familyProbeTargets(utils::network::AddressFamily::IPv6).httpUrl.host(),
              "v6.test");
}

TEST(FamilyProbeTest, StartsWithoutAProbe) {
    utils::event_loop::AsyncContext owner;
    // The probe keeps a pointer to its parent, so owner is declared first and is destroyed last.
    network::FamilyProbe probe(&owner,
                               network::familyProbeTargets(utils::network::AddressFamily::IPv4));
    EXPECT_FALSE(probe.started());
    EXPECT_EQ(probe.probe(), nullptr);
    EXPECT_EQ(probe.parent(), &owner);
    EXPECT_EQ(probe.targets().family, utils::network::AddressFamily::IPv4);
}

}  // namespace
