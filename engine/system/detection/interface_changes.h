// How one scan's interface differs from the previous one (the events the
// detection reports), and whether a link is better than the best one seen.
#pragma once

#include <vector>

#include "engine/runtime/events/event_definition.h"
#include "engine/system/detection/detection_types.h"

namespace detection::network {

struct InterfaceChanges {
    std::vector<event::EventId> events;  // compact indexes, in the order below
    // Set when the interface, its IPv4 or its IPv6 block changed: the address
    // families must be checked again.
    bool familiesChanged = false;
};

// Nothing when both names are empty. Otherwise, in this order:
//   Nic type or name        27100 NetworkChangeType        (families changed)
//   MAC address             27500 NetworkChangeController
//   speeds or duplex        27600 NetworkChangeLinkSpeed
//   IPv4 block              27200 NetworkChangeIpv4        (families changed)
//   IPv6 block              27210 NetworkChangeIpv6        (families changed)
//   SSID, BSSID, frequency
//   or standard             27300 NetworkChangeWifi
//   RSSI or signal level    27310 NetworkChangeWifiSignal
// Wi-Fi fields compare the default block where one side has none.
InterfaceChanges compareInterfaces(const CurrentInterface& now, const CurrentInterface& previous);

// True when any one of these is greater on `candidate` than on `best`: down
// speed, up speed, duplex, or, when both have Wi-Fi, frequency, signal level
// or RSSI. One greater field is enough, whatever the others do.
bool isBetterInterface(const CurrentInterface& candidate, const CurrentInterface& best);

}  // namespace detection::network
