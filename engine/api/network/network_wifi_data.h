// zelto::pimpl::NetworkWifi: the data of zelto::NetworkWifi and its field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/network/network_wifi.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Holds the Wi-Fi values in a plain struct that NetworkWifi's getters reach through record_data
// and that JSON and the editable flag walk through record_fields.
struct NetworkWifi {
    std::string ssid;
    std::string bssid;
    std::uint32_t frequency = 0;
    std::string standard;
    // Stored separately from signalLevel and not kept in step with it here: both default to 0,
    // while wifi_signal_rssi gives -110 for level 0 and -60 for level 100.
    std::int16_t signalRssi = 0;
    std::uint8_t signalLevel = 0;
    bool editable = false;

    friend bool operator==(const NetworkWifi&, const NetworkWifi&) = default;
};

constexpr auto record_fields(std::type_identity<NetworkWifi>) {
    return std::tuple{
        field("ssid", &NetworkWifi::ssid),
        field("bssid", &NetworkWifi::bssid),
        field("frequency", &NetworkWifi::frequency),
        field("standard", &NetworkWifi::standard),
        field("signalRssi", &NetworkWifi::signalRssi),
        field("signalLevel", &NetworkWifi::signalLevel),
    };
}

template <>
struct record_data<zelto::NetworkWifi> {
    using type = NetworkWifi;
};

}  // namespace zelto::pimpl
