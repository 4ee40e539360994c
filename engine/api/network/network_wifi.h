// zelto::NetworkWifi: the Wi-Fi association of the active interface
// (Network::wifi), present when the interface is wireless and its association
// could be read. Members common to all records: engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT NetworkWifi : public Record<NetworkWifi> {
public:
    using Record::Record;

    const std::string& ssid() const;  // network name, its bytes taken as text
    // The access point's physical address, as "aa:bb:cc:dd:ee:ff".
    const std::string& bssid() const;
    // Channel frequency; only records read from JSON carry one (unit: theirs).
    std::uint32_t frequency() const;
    // Radio standard: "802_11ax", "802_11ac", "802_11n", "802_11g", "802_11a",
    // "802_11b" or "unknown".
    const std::string& standard() const;
    // Estimated signal strength in dBm: signalLevel() / 2 - 110.
    std::int16_t signalRssi() const;
    // Link quality as the system reports it, 0 to 100.
    std::uint8_t signalLevel() const;
};

extern template class Record<NetworkWifi>;

}  // namespace zelto
