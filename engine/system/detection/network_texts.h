// The texts a network record shows for duplex modes and Wi-Fi standards, and
// the Wi-Fi standard of a WLAN PHY type. MAC addresses are written by
// zelto::pimpl::mac_address_text (engine/api/network/network_rules.h).
#pragma once

#include <string>

namespace detection::network {

// 0 "Unknown", 1 "Half", anything else "Full".
std::string duplexModeName(int duplex);

// 0 "802_11ax", 1 "802_11ac", 2 "802_11n", 3 "802_11g", 4 "802_11a",
// 5 "802_11b", 6 and anything else "unknown".
std::string wifiStandardName(int standard);

// WLAN PHY type to standard index: 10 HE -> 0, 8 VHT -> 1, 7 HT -> 2,
// 6 ERP -> 3, 1 frequency hopping -> 4, 2 DSSS -> 5, any other (OFDM and
// HR-DSSS among them) -> 6.
int wifiStandardFromPhy(int phyType);

}  // namespace detection::network
