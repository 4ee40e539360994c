// zelto::Network: getters over its data and the record pattern.
#include "engine/api/network/network.h"

#include "engine/api/network/network_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Emits the shared record code for Network and returns its stored values without computing any of
// them. Text comes back as a reference into the data. The five optional parts go through
// optional_view_of, which leads from the stored pimpl struct to the public class of the same name.
template class Record<Network>;
static_assert(sizeof(Network) == sizeof(std::shared_ptr<void>));

// Can hold a code outside the enumerators, so a switch over it needs a default branch.
NetworkInterfaceType Network::type() const {
    return pimpl::data_of(*this).type;
}

std::uint32_t Network::typeSystem() const {
    return pimpl::data_of(*this).typeSystem;
}

const std::string& Network::macAddress() const {
    return pimpl::data_of(*this).macAddress;
}

const std::string& Network::name() const {
    return pimpl::data_of(*this).name;
}

const std::string& Network::controllerName() const {
    return pimpl::data_of(*this).controllerName;
}

std::uint64_t Network::downLinkSpeed() const {
    return pimpl::data_of(*this).downLinkSpeed;
}

std::uint64_t Network::upLinkSpeed() const {
    return pimpl::data_of(*this).upLinkSpeed;
}

const std::string& Network::duplexMode() const {
    return pimpl::data_of(*this).duplexMode;
}

// NetworkIp here is the public class, while the stored member is an optional of the pimpl struct.
// Test the result before using it.
std::optional<NetworkIp> Network::ipV4() const {
    return pimpl::optional_view_of<NetworkIp>(pimpl::data_of(*this).ipV4);
}

std::optional<NetworkIp> Network::ipV6() const {
    return pimpl::optional_view_of<NetworkIp>(pimpl::data_of(*this).ipV6);
}

// Does not look at ipV4 or ipV6: the number is only as current as the last write to it.
std::uint8_t Network::ipDefaultStack() const {
    return pimpl::data_of(*this).ipDefaultStack;
}

std::optional<NetworkWifi> Network::wifi() const {
    return pimpl::optional_view_of<NetworkWifi>(pimpl::data_of(*this).wifi);
}

std::optional<NetworkMobile> Network::mobile() const {
    return pimpl::optional_view_of<NetworkMobile>(pimpl::data_of(*this).mobile);
}

std::optional<NetworkMobile> Network::mobileSecondary() const {
    return pimpl::optional_view_of<NetworkMobile>(pimpl::data_of(*this).mobileSecondary);
}

const std::string& Network::vpns() const {
    return pimpl::data_of(*this).vpns;
}

}  // namespace zelto
