// zelto::Network: the connection through which the engine measures: the
// active interface (kind, adapter, link speeds, duplex mode, physical address),
// what is known of each IP family on it (NetworkIp), its Wi-Fi association
// (NetworkWifi) and cellular details (NetworkMobile, engine/api/network/
// network_mobile.h). The engine keeps one current network, rewritten from
// each interface scan, and hands it out as a read-only view; test results
// hold copies taken during the test. No setters: data changes only inside the
// engine and through fromJson. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/api/export.h"
#include "engine/api/network/network_interface_type.h"
#include "engine/api/network/network_ip.h"
#include "engine/api/network/network_mobile.h"
#include "engine/api/network/network_wifi.h"
#include "engine/api/record/record.h"

namespace zelto {

// The optional parts (ipV4, ipV6, wifi, mobile, mobileSecondary) come back as a
// view into this network's data, built anew at each call, or empty when the
// part is absent. A view dies when its part becomes absent (fromJson with a
// text that lacks or nulls the part) or when the network data goes away.
class ZELTO_EXPORT Network : public Record<Network> {
public:
    using Record::Record;

    // Kind of the active interface; NetworkInterfaceType::None without one.
    // Codes read from JSON are kept even when they are no enumerator.
    NetworkInterfaceType type() const;
    std::uint32_t typeSystem() const;  // carried only; the engine leaves it 0
    // The adapter's physical address, as "aa:bb:cc:dd:ee:ff".
    const std::string& macAddress() const;
    // The connected network as the system names the connection, else the
    // adapter's friendly name.
    const std::string& name() const;
    const std::string& controllerName() const;  // the adapter's product description
    std::uint64_t downLinkSpeed() const;        // receive link speed, Mbit/s
    std::uint64_t upLinkSpeed() const;          // transmit link speed, Mbit/s
    // "Half" for Wi-Fi, "Full" for other interfaces, "Unknown" for none known.
    const std::string& duplexMode() const;
    // IPv4 facts, present while the interface has a usable IPv4 address.
    std::optional<NetworkIp> ipV4() const;
    // IPv6 facts, present while the interface has a usable IPv6 address.
    std::optional<NetworkIp> ipV6() const;
    // The IP family used when a request names none: 4 when ipV4 is present and
    // available, else 6 when ipV6 is, else 0.
    std::uint8_t ipDefaultStack() const;
    // The Wi-Fi association, present when the interface is wireless and its
    // association could be read.
    std::optional<NetworkWifi> wifi() const;
    // Cellular connections; only records read from JSON carry them.
    std::optional<NetworkMobile> mobile() const;
    std::optional<NetworkMobile> mobileSecondary() const;
    const std::string& vpns() const;  // carried only; the engine leaves it empty
};

extern template class Record<Network>;

}  // namespace zelto
