// system_probes::queryWifiLink: the association of a wireless interface over
// nl80211: the associated BSS from the scan results (BSSID, SSID, frequency),
// then its station entry (signal, receive and transmit rates).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/system/probes/genl_library.h"
#include "engine/system/probes/system_probe.h"

namespace system_probes {

// None when nl80211 cannot be reached or the scan results cannot be read; a
// link that is not connected when no BSS is associated. Without a station
// entry the signal of the scan result is used and the rates stay unknown.
// Opens and closes its own socket.
std::optional<WifiLink> queryWifiLink(const GenlLibrary& genl, std::uint32_t interfaceIndex);

}  // namespace system_probes
