// nl80211's answers in WifiLink terms: quality, PHY type, SSID.
#include "engine/system/probes/wifi_rate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace system_probes;

// Compares three conversions of Wi-Fi data with fixed expectations: signal strength to a quality,
// transmit rate to a PHY type number, and raw information elements to an SSID. The inputs are
// plain values, so no wireless device is needed.
TEST(WifiRateTest, QualityFromDbm) {
    // The expected quality is 2 * (dBm + 100), held between 0 and 100. So -82 gives 36 and -75
    // gives 50, while -110 would come to -20 and -30 to 140 without the limits.
    const struct {
        int dbm;
        int quality;
    } cases[] = {{-110, 0}, {-100, 0},  {-82, 36},  {-81, 38},
                 {-75, 50}, {-50, 100}, {-30, 100}, {0, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(qualityFromDbm(c.dbm), c.quality) << c.dbm;
    }
}

TEST(WifiRateTest, PhyTypeFromTheTransmitRate) {
    // Rates count units of 100 kbit/s, so 8667 is 866.7 Mbit/s. A legacy rate needs the frequency
    // too: 540 gives 4 at 5180 MHz but 6 at 2412 MHz.
    const struct {
        const char* name;
        RateFacts rate;
        std::uint32_t frequency;
        int phy;
    } cases[] = {
        {"HE", {RateKind::He, 12010}, 5500, 10},
        {"VHT", {RateKind::Vht, 8667}, 5180, 8},
        {"HT on 2.4 GHz", {RateKind::Ht, 1444}, 2437, 7},
        {"EHT", {RateKind::Eht, 28820}, 6115, 11},
        {"legacy on 5 GHz", {RateKind::Legacy, 540}, 5180, 4},
        {"legacy 54 Mbit/s", {RateKind::Legacy, 540}, 2412, 6},
        {"legacy 11 Mbit/s", {RateKind::Legacy, 110}, 2412, 5},
        {"legacy 5.5 Mbit/s", {RateKind::Legacy, 55}, 2412, 5},
        {"legacy 2 Mbit/s", {RateKind::Legacy, 20}, 2412, 2},
        {"legacy 1 Mbit/s", {RateKind::Legacy, 10}, 2412, 2},
        {"no rate", {RateKind::Legacy, 0}, 2412, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phyTypeFromRate(c.rate, c.frequency), c.phy) << c.name;
    }
    EXPECT_EQ(rateBitsPerSecond({RateKind::Vht, 8667}), 866'700'000u);
}

TEST(WifiRateTest, SsidFromInformationElements) {
    // Supported rates, then the SSID "caf\xc3\xa9" (raw bytes, kept as they are).
    const std::vector<std::uint8_t> elements = {1,   2,   0x82, 0x84, 0, 5, 'c',
                                                'a', 'f', 0xc3, 0xa9, 3, 1, 6};
    // Each element is an id, a length and that many bytes. The search has to step over id 1 with
    // its 2 bytes to reach id 0, whose 5 bytes are the SSID.
    EXPECT_EQ(ssidFromInformationElements(elements), "caf\xc3\xa9");

    const std::vector<std::uint8_t> hidden = {0, 0, 1, 1, 0x82};
    EXPECT_EQ(ssidFromInformationElements(hidden), "");
    // The SSID element announces 9 bytes but only 2 follow; the result is empty, not the partial
    // "ab".
    const std::vector<std::uint8_t> cutShort = {1, 2, 0x82, 0x84, 0, 9, 'a', 'b'};
    EXPECT_EQ(ssidFromInformationElements(cutShort), "");
    const std::vector<std::uint8_t> noSsid = {1, 1, 0x82};
    EXPECT_EQ(ssidFromInformationElements(noSsid), "");
    EXPECT_EQ(ssidFromInformationElements({}), "");
}

}  // namespace
