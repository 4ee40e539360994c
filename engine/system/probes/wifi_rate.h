// The arithmetic that turns nl80211's answers into the terms of WifiLink:
// a signal quality from dBm, a WLAN PHY type from the transmit rate, the SSID
// from the beacon's information elements.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace system_probes {

// The modulation family of a rate, by which MCS attribute came with it.
enum class RateKind { Legacy, Ht, Vht, He, Eht };

struct RateFacts {
    RateKind kind = RateKind::Legacy;
    std::uint32_t bitrate100k = 0;  // total rate in 100 kbit/s; 0 when unknown
};

// Quality 0..100, linear from -100 dBm (0) to -50 dBm (100), clamped.
std::uint8_t qualityFromDbm(int dbm);

// The WLAN PHY type of a rate: HE 10, VHT 8, HT 7, EHT 11. A legacy rate on
// 5 GHz or above is OFDM (4); on 2.4 GHz 1 and 2 Mbit/s are DSSS (2), 5.5 and
// 11 Mbit/s HR-DSSS (5), faster ones ERP (6); an unknown legacy rate 0.
int phyTypeFromRate(const RateFacts& rate, std::uint32_t frequencyMHz);

// Bits per second of a rate in 100 kbit/s units.
std::uint64_t rateBitsPerSecond(const RateFacts& rate);

// The SSID element (id 0) of a list of information elements, its bytes as
// they are; empty without one or when the list is cut short.
std::string ssidFromInformationElements(std::span<const std::uint8_t> elements);

}  // namespace system_probes
