/*
 * Copies one scanned interface into a Network record that already exists, field by field, so
 * whatever is not written here survives from one scan to the next. The Wi-Fi block is rebuilt from
 * scratch each time, while the address blocks are updated in place.
 */
#include "engine/system/detection/network_records.h"

#include <optional>

#include "engine/api/network/network_rules.h"
#include "engine/system/detection/network_texts.h"

namespace detection::network {

namespace {

// A nicType of 0 and a number without a case of its own, such as 7 or -1, both end as None.
zelto::NetworkInterfaceType interfaceType(int nicType) {
    switch (nicType) {
        case 1:
            return zelto::NetworkInterfaceType::Wifi;
        case 2:
            return zelto::NetworkInterfaceType::Ethernet;
        case 3:
            return zelto::NetworkInterfaceType::Other;
        default:
            return zelto::NetworkInterfaceType::None;
    }
}

void writeAddresses(std::optional<zelto::pimpl::NetworkIp>& record,
                    const std::optional<types::IpInfo>& info) {
    if (!info) {
        record.reset();
        return;
    }
    // Created only when absent: calling emplace on an existing block would wipe the fields filled
    // in by others.
    if (!record) {
        record.emplace();
    }
    record->addressLocal = info->address.to_string();
    record->addressGateway = info->gateway.to_string();
}

}  // namespace

void toNetworkRecords(zelto::pimpl::Network& record, const CurrentInterface& interface) {
    const types::Nic& nic = interface.nic;
    record.type = interfaceType(nic.type);
    record.downLinkSpeed = nic.downLinkSpeed;
    record.upLinkSpeed = nic.upLinkSpeed;
    record.duplexMode = duplexModeName(nic.duplex);
    record.macAddress = zelto::pimpl::mac_address_text(interface.macAddress);
    record.controllerName = nic.controller;
    record.name = nic.name;
    // Starting from a fresh block means no value of the previously joined network can linger.
    // Without Wi-Fi facts the block goes away, as after a switch from Wi-Fi to cable.
    if (nic.wifi) {
        zelto::pimpl::NetworkWifi wifi;
        wifi.ssid = nic.wifi->ssid;
        wifi.bssid = nic.wifi->bssid;
        wifi.frequency = nic.wifi->frequency;
        wifi.signalRssi = nic.wifi->signalRssi;
        wifi.signalLevel = nic.wifi->signalLevel;
        wifi.standard = wifiStandardName(nic.wifi->standard);
        record.wifi = std::move(wifi);
    } else {
        record.wifi.reset();
    }
    writeAddresses(record.ipV4, interface.ipV4);
    writeAddresses(record.ipV6, interface.ipV6);
}

}  // namespace detection::network
