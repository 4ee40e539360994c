// zelto::NetworkWifi: getters over its data and the record pattern.
#include "engine/api/network/network_wifi.h"

#include "engine/api/network/network_wifi_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Defines the Wi-Fi getters, which reach the data struct through data_of and return one member
// each, and emits the Record<NetworkWifi> code that the header declares extern. Text comes back by
// reference into the data.
template class Record<NetworkWifi>;
// Holds while NetworkWifi adds no data member to the inherited shared pointer.
static_assert(sizeof(NetworkWifi) == sizeof(std::shared_ptr<void>));

const std::string& NetworkWifi::ssid() const {
    return pimpl::data_of(*this).ssid;
}

const std::string& NetworkWifi::bssid() const {
    return pimpl::data_of(*this).bssid;
}

std::uint32_t NetworkWifi::frequency() const {
    return pimpl::data_of(*this).frequency;
}

const std::string& NetworkWifi::standard() const {
    return pimpl::data_of(*this).standard;
}

std::int16_t NetworkWifi::signalRssi() const {
    return pimpl::data_of(*this).signalRssi;
}

std::uint8_t NetworkWifi::signalLevel() const {
    return pimpl::data_of(*this).signalLevel;
}

}  // namespace zelto
