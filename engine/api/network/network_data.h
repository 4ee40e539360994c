// zelto::pimpl::Network: the data of zelto::Network and its field list. The
// five optional parts are held by value, each with its own editable flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/network/network.h"
#include "engine/api/network/network_interface_type.h"
#include "engine/api/network/network_ip_data.h"
#include "engine/api/network/network_mobile_data.h"
#include "engine/api/network/network_wifi_data.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Gathers the facts of one connection in a single value, with the optional parts stored inside the
// struct and not behind pointers. A copy is therefore a full copy, parts included. std::optional
// needs the complete type of each part, which is why their data headers are included here. The
// field list and the record_data link tie the struct to the public class.
struct Network {
    NetworkInterfaceType type = NetworkInterfaceType::None;
    std::uint32_t typeSystem = 0;
    std::string macAddress;
    std::string name;
    std::string controllerName;
    std::uint64_t downLinkSpeed = 0;
    std::uint64_t upLinkSpeed = 0;
    std::string duplexMode;
    std::optional<NetworkIp> ipV4;
    std::optional<NetworkIp> ipV6;
    std::uint8_t ipDefaultStack = 0;
    std::optional<NetworkWifi> wifi;
    std::optional<NetworkMobile> mobile;
    std::optional<NetworkMobile> mobileSecondary;
    std::string vpns;
    bool editable = false;

    // Two absent parts are equal; an absent part differs from a present one, even if that one
    // holds only defaults.
    friend bool operator==(const Network&, const Network&) = default;
};

// The entries for ipV4, ipV6, wifi, mobile and mobileSecondary point at std::optional members, so
// the pointer's type itself shows that the part can be absent. editable has no entry.
constexpr auto record_fields(std::type_identity<Network>) {
    using N = Network;
    return std::tuple{
        field("type", &N::type),
        field("typeSystem", &N::typeSystem),
        field("macAddress", &N::macAddress),
        field("name", &N::name),
        field("controllerName", &N::controllerName),
        field("downLinkSpeed", &N::downLinkSpeed),
        field("upLinkSpeed", &N::upLinkSpeed),
        field("duplexMode", &N::duplexMode),
        field("ipV4", &N::ipV4),
        field("ipV6", &N::ipV6),
        field("ipDefaultStack", &N::ipDefaultStack),
        field("wifi", &N::wifi),
        field("mobile", &N::mobile),
        field("mobileSecondary", &N::mobileSecondary),
        field("vpns", &N::vpns),
    };
}

template <>
struct record_data<zelto::Network> {
    using type = Network;
};

}  // namespace zelto::pimpl
