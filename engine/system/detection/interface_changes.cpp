/*
 * Compares two interface snapshots field by field, reading nothing but its arguments. One function
 * turns differences into an ordered event list plus a flag for the address families; the other
 * answers a separate question, whether a link beats another in at least one measure.
 */
#include "engine/system/detection/interface_changes.h"

#include "engine/runtime/events/event_rows.h"

namespace detection::network {

InterfaceChanges compareInterfaces(const CurrentInterface& now, const CurrentInterface& previous) {
    InterfaceChanges changes;
    // One empty name is not enough to stop: an interface that appears or vanishes is compared with
    // the default values, so going from none to a wired adapter (type 0 to 2) reports a type
    // change.
    if (now.name.empty() && previous.name.empty()) {
        return changes;
    }
    const types::Nic& a = now.nic;
    const types::Nic& b = previous.nic;
    if (a.type != b.type || a.name != b.name) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeType));
        changes.familiesChanged = true;
    }
    if (now.macAddress != previous.macAddress) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeController));
    }
    if (a.downLinkSpeed != b.downLinkSpeed || a.upLinkSpeed != b.upLinkSpeed ||
        a.duplex != b.duplex) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeLinkSpeed));
    }
    // The whole block is compared, so a new gateway or a changed usable flag counts even when the
    // address stays the same.
    if (now.ipV4 != previous.ipV4) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeIpv4));
        changes.familiesChanged = true;
    }
    if (now.ipV6 != previous.ipV6) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeIpv6));
        changes.familiesChanged = true;
    }
    const types::Wifi wifiNow = a.wifi.value_or(types::Wifi{});
    const types::Wifi wifiBefore = b.wifi.value_or(types::Wifi{});
    // Signal fields are left out here: a level falling from 70 to 60 on the same network gives
    // just the signal event below.
    if (wifiNow.ssid != wifiBefore.ssid || wifiNow.bssid != wifiBefore.bssid ||
        wifiNow.frequency != wifiBefore.frequency || wifiNow.standard != wifiBefore.standard) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeWifi));
    }
    if (wifiNow.signalRssi != wifiBefore.signalRssi ||
        wifiNow.signalLevel != wifiBefore.signalLevel) {
        changes.events.push_back(event::compact_index(zelto::ZeltoEventNetworkChangeWifiSignal));
    }
    return changes;
}

bool isBetterInterface(const CurrentInterface& candidate, const CurrentInterface& best) {
    const types::Nic& a = candidate.nic;
    const types::Nic& b = best.nic;
    // This is no ordering and must not serve as a sort predicate: 1000 down with 100 up and 500
    // down with 500 up each beat the other.
    if (a.downLinkSpeed > b.downLinkSpeed || a.upLinkSpeed > b.upLinkSpeed || a.duplex > b.duplex) {
        return true;
    }
    if (a.wifi && b.wifi) {
        return a.wifi->frequency > b.wifi->frequency || a.wifi->signalLevel > b.wifi->signalLevel ||
               a.wifi->signalRssi > b.wifi->signalRssi;
    }
    return false;
}

}  // namespace detection::network
