// Network data with every field away from its default, at every level, for
// the round-trip and class tests. Engine-built data keeps every editable flag
// false, as the engine's own state does.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/api/network/carrier_status.h"
#include "engine/api/network/network_data.h"
#include "engine/api/network/network_interface_type.h"

namespace network_samples {

namespace pimpl = zelto::pimpl;

// Builds network data bottom up: cells and signals go into carriers, carriers into mobiles, and
// those with the IP and Wi-Fi samples into one network. Parameters vary the pieces that occur more
// than once, so that two fields or list elements swapped on the way through JSON do not compare
// equal. Each function returns a fresh value that the caller may change.
inline pimpl::NetworkIp sample_ip(std::uint16_t port) {
    pimpl::NetworkIp ip;
    ip.available = true;
    ip.openedPorts = {port, 443, 65535};
    ip.ispName = "Fibre Ouest";
    ip.ispCountry = "FR";
    ip.address = "203.0.113.7";
    ip.addressReverse = "host-7.example.net";
    ip.addressLocal = "192.168.1.20";
    ip.addressGateway = "192.168.1.1";
    ip.asn = "64500";
    ip.technology = "FTTH";
    ip.comment = "réseau partagé";
    return ip;
}

// The round-trip test spells out these values as literal JSON, so a change here needs the same
// change there. Level and RSSI agree with the rule for deriving one from the other: 76 / 2 - 110 =
// -72.
inline pimpl::NetworkWifi sample_wifi() {
    pimpl::NetworkWifi wifi;
    wifi.ssid = "Café ☕";
    wifi.bssid = "00:1a:2b:3c:4d:5e";
    wifi.frequency = 5180;
    wifi.standard = "802_11ax";
    wifi.signalRssi = -72;
    wifi.signalLevel = 76;
    return wifi;
}

// The seed reaches only cellId and arfcn: seed 3 gives "cell-3" and 6303.
inline pimpl::NetworkMobileCell sample_cell(std::int32_t seed) {
    pimpl::NetworkMobileCell cell;
    cell.cellId = "cell-" + std::to_string(seed);
    cell.lac = "4101";
    cell.tac = "4102";
    cell.psc = "301";
    cell.pci = "302";
    cell.baseStationId = "bs-9";
    cell.networkId = "net-3";
    cell.systemId = "sys-4";
    cell.arfcn = 6300 + seed;
    cell.cid = -17;
    cell.rnc = 12;
    cell.enb = 90211;
    cell.bandwidth = 20000;
    cell.ca = "B3+B7";
    return cell;
}

inline pimpl::NetworkMobileSignal sample_signal(std::int32_t seed) {
    pimpl::NetworkMobileSignal signal;
    // Measures count down from the negated seed, so each has its own value within a signal: seed 3
    // gives rssi -3, rssiSystem -4 and, at the end, ssSinr -21. Two mixed-up keys would therefore
    // show.
    std::int32_t next = -seed;
    for (std::int32_t* measure :
         {&signal.rssi, &signal.rssiSystem, &signal.rscp, &signal.rsrp, &signal.rsrpSystem,
          &signal.rsrq, &signal.rssnr, &signal.cqi, &signal.asu, &signal.ber, &signal.snr,
          &signal.ecio, &signal.timingAdvance, &signal.csiRsrp, &signal.csiRsrq, &signal.csiSinr,
          &signal.ssRsrp, &signal.ssRsrq, &signal.ssSinr}) {
        *measure = next--;
    }
    signal.level = 4;
    signal.levelSystem = 255;
    return signal;
}

inline pimpl::NetworkMobileCarrier sample_carrier(std::int32_t seed) {
    pimpl::NetworkMobileCarrier carrier;
    carrier.cell = sample_cell(seed);
    carrier.signal = sample_signal(seed);
    // The code is made by a cast from the seed, so seeds 1 and 2 give 7002 and 7003.
    carrier.status = static_cast<zelto::CarrierStatus>(7001 + seed);
    carrier.mode = "nsa";
    carrier.registred = true;
    carrier.generation = 5;
    return carrier;
}

inline pimpl::NetworkMobile sample_mobile(const char* operatorName) {
    pimpl::NetworkMobile mobile;
    mobile.ispId = "20801";
    mobile.ispName = operatorName;
    mobile.simId = "8933150319";
    mobile.simOperator = "Sim Op";
    mobile.simMcc = 208;
    mobile.simMnc = 1;
    mobile.apn = "internet.example";
    mobile.cellularModem = true;
    mobile.networkRoaming = true;
    mobile.networkOperator = "Visited Op";
    mobile.networkMcc = 262;
    mobile.networkMnc = 2;
    mobile.systemOperator = "System Op";
    mobile.generation = "5G";
    mobile.generationShort = 5;
    mobile.technology = "NR NSA";
    mobile.technologyShort = "NR";
    // Different seeds make the two carriers unequal, so a lost or reordered element is noticed.
    mobile.carriers = {sample_carrier(1), sample_carrier(2)};
    return mobile;
}

inline pimpl::Network sample_network() {
    pimpl::Network network;
    network.type = zelto::NetworkInterfaceType::Wifi;
    network.typeSystem = 71;
    network.macAddress = "a4:5e:60:01:02:03";
    network.name = "Maison";
    network.controllerName = "Intel(R) Wi-Fi 6 AX201";
    network.downLinkSpeed = 1201;
    // Too large for 32 bits, so a narrowed link speed would lose its value.
    network.upLinkSpeed = 18'000'000'000'000ULL;
    network.duplexMode = "Half";
    network.ipV4 = sample_ip(80);
    network.ipV6 = sample_ip(8080);
    // Only the address is replaced; the other fields keep what sample_ip gave them, with 8080 as
    // the first port.
    network.ipV6->address = "2001:db8::7";
    network.ipDefaultStack = 4;
    network.wifi = sample_wifi();
    // The two mobiles differ only in their operator name, which is enough to tell the primary from
    // the secondary.
    network.mobile = sample_mobile("Primary Op");
    network.mobileSecondary = sample_mobile("Secondary Op");
    network.vpns = "wg0";
    return network;
}

}  // namespace network_samples
