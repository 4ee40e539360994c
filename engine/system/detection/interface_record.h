// detection::network::buildInterfaceRecord: the adapter facts of the interface
// that carries the traffic, from the probe's link and Wi-Fi facts.
//
//   link unknown                 -> the default record (type 0: no adapter)
//   wireless, Wi-Fi library here -> type 1, half duplex, a Wi-Fi block (the
//                                   default block when the query fails or the
//                                   interface is not associated)
//   anything else                -> type 2, the link's own duplex
//
// Speeds are whole Mbit/s: a wireless link reports its current receive and
// transmit rates, a wired one its negotiated speed for both directions. The
// name is the interface name: no network names exist on this system.
#pragma once

#include <string>

#include "engine/system/detection/detection_types.h"
#include "engine/system/probes/system_probe.h"

namespace detection::network {

// Wi-Fi block of an association: BSSID as text, the quality as signal level
// with its estimated RSSI, the standard of the PHY type. A link that is not
// connected gives the default block.
types::Wifi wifiFromLink(const system_probes::WifiLink& link);

NicRecord buildInterfaceRecord(const std::string& name, system_probes::SystemProbe& probe);

}  // namespace detection::network
