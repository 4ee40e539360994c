// The texts of duplex modes and Wi-Fi standards, and the standard of each
// WLAN PHY type.
#include "engine/system/detection/network_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace detection::network;

TEST(NetworkTextsTest, DuplexModeNames) {
    const struct {
        int duplex;
        const char* name;
    } cases[] = {{0, "Unknown"}, {1, "Half"}, {2, "Full"}, {7, "Full"}, {-1, "Full"}};
    for (const auto& c : cases) {
        EXPECT_EQ(duplexModeName(c.duplex), c.name) << c.duplex;
    }
}

TEST(NetworkTextsTest, WifiStandardOfEveryPhyType) {
    // PHY type -> standard text, through the index.
    const struct {
        int phy;
        const char* standard;
    } cases[] = {
        {10, "802_11ax"}, {8, "802_11ac"}, {7, "802_11n"},
        {6, "802_11g"},   {1, "802_11a"},  // frequency hopping keeps its historic pairing
        {2, "802_11b"},   {4, "unknown"},  // plain OFDM
        {5, "unknown"},   {0, "unknown"},  {11, "unknown"},
        {9, "unknown"},   {-3, "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wifiStandardName(wifiStandardFromPhy(c.phy)), c.standard) << c.phy;
    }
}

TEST(NetworkTextsTest, StandardIndexesOutsideTheTableReadUnknown) {
    EXPECT_EQ(wifiStandardName(6), "unknown");
    EXPECT_EQ(wifiStandardName(7), "unknown");
    EXPECT_EQ(wifiStandardName(-1), "unknown");
}

}  // namespace
