/*
 * Builds the adapter record from the probe's link facts and, for a wireless link, its association
 * facts. Whether a Wi-Fi block was set decides the type and duplex afterwards, so that step has to
 * come first.
 */
#include "engine/system/detection/interface_record.h"

#include <optional>

#include "engine/api/network/network_rules.h"
#include "engine/system/detection/network_texts.h"

namespace detection::network {

types::Wifi wifiFromLink(const system_probes::WifiLink& link) {
    types::Wifi wifi;
    if (!link.connected) {
        return wifi;
    }
    wifi.ssid = link.ssid;
    wifi.bssid = zelto::pimpl::mac_address_text(link.bssid);
    wifi.signalLevel = link.signalQuality;
    wifi.signalRssi = zelto::pimpl::wifi_signal_rssi(link.signalQuality);
    wifi.standard = wifiStandardFromPhy(link.phyType);
    return wifi;
}

NicRecord buildInterfaceRecord(const std::string& name, system_probes::SystemProbe& probe) {
    NicRecord record;
    const std::optional<system_probes::LinkFacts> link = probe.link(name);
    // The index stays empty too, which later keeps the scan from looking up a gateway.
    if (!link) {
        return record;
    }
    types::Nic& nic = record.nic;
    nic.controller = link->controller;
    nic.name = name;

    std::uint64_t down = link->speedBitsPerSecond;
    std::uint64_t up = link->speedBitsPerSecond;
    if (link->wireless && probe.wifiAvailable()) {
        const std::optional<system_probes::WifiLink> wifi = probe.wifi(name, link->index);
        // A failed query still sets a block, so the adapter remains type 1 with half duplex. Its
        // speeds then stay those of the link, since the rates are replaced only for a connected
        // association.
        nic.wifi = wifi ? wifiFromLink(*wifi) : types::Wifi{};
        if (wifi && wifi->connected) {
            down = wifi->rxBitsPerSecond;
            up = wifi->txBitsPerSecond;
        }
    }
    nic.type = nic.wifi ? 1 : 2;
    // A radio link shares one channel both ways.
    nic.duplex = nic.wifi ? 1 : link->duplex;
    nic.downLinkSpeed = zelto::pimpl::link_speed_mbps(down);
    nic.upLinkSpeed = zelto::pimpl::link_speed_mbps(up);
    record.interfaceIndex = link->index;
    return record;
}

}  // namespace detection::network
