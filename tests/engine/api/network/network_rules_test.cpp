// The derived values that the engine's scan and network-information code put
// into a network record.
#include "engine/api/network/network_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

namespace pimpl = zelto::pimpl;

// Pins four pure conversions with tables of edge values: signal level to RSSI, the choice of
// default IP stack, bits to megabits and address bytes to text. The table tests print the input or
// the row name on failure, so the broken row can be found.
TEST(NetworkRulesTest, SignalRssiFromLevel) {
    // The rows fit half the level, rounded down, minus 110: 37 gives 18 - 110 = -92, and 255 gives
    // 127 - 110 = 17.
    const struct {
        std::uint8_t level;
        std::int16_t rssi;
    } cases[] = {{100, -60}, {37, -92}, {0, -110}, {1, -110}, {255, 17}};
    for (const auto& c : cases) {
        // The cast makes the level print as a number, not as a character.
        EXPECT_EQ(pimpl::wifi_signal_rssi(c.level), c.rssi) << int(c.level);
    }
}

TEST(NetworkRulesTest, DefaultIpStackPrefersAnAvailableIpV4) {
    const struct {
        const char* name;
        bool v4Present, v4Available, v6Present, v6Available;
        std::uint8_t stack;
    } cases[] = {
        {"none", false, false, false, false, 0},
        {"both available", true, true, true, true, 4},
        {"v4 not answered", true, false, true, true, 6},
        {"only v6", false, false, true, true, 6},
        {"neither answered", true, false, true, false, 0},
    };
    for (const auto& c : cases) {
        pimpl::Network network;
        // A stack that is absent and one that is present but unavailable are separate cases, so
        // the optional is filled only when the row asks for it.
        if (c.v4Present) {
            network.ipV4.emplace().available = c.v4Available;
        }
        if (c.v6Present) {
            network.ipV6.emplace().available = c.v6Available;
        }
        EXPECT_EQ(pimpl::default_ip_stack(network), c.stack) << c.name;
    }
}

// Halves round up. The largest input guards against overflow: adding 500'000 before dividing would
// wrap around and give 0.
TEST(NetworkRulesTest, LinkSpeedRoundsToNearestMegabit) {
    const struct {
        std::uint64_t bits;
        std::uint64_t mbps;
    } cases[] = {
        {0, 0},
        {499'999, 0},
        {500'000, 1},
        {1'499'999, 1},
        {866'700'000, 867},
        {std::numeric_limits<std::uint64_t>::max(), 18'446'744'073'710},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pimpl::link_speed_mbps(c.bits), c.mbps) << c.bits;
    }
}

TEST(NetworkRulesTest, MacAddressIsLowerCaseHexPairs) {
    EXPECT_EQ(pimpl::mac_address_text({0x00, 0x1A, 0xff, 0x0b, 0xC0, 0x01}), "00:1a:ff:0b:c0:01");
}

}  // namespace
