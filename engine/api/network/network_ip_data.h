// zelto::pimpl::NetworkIp: the data of zelto::NetworkIp and its field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/network/network_ip.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Holds what is known of one IP family, with a field list and the record_data link to the public
// class. The members are independent of each other: addressLocal can be filled while available is
// still false.
struct NetworkIp {
    bool available = false;
    std::vector<std::uint16_t> openedPorts;
    std::string ispName;
    std::string ispCountry;
    std::string address;
    std::string addressReverse;
    std::string addressLocal;
    std::string addressGateway;
    std::string asn;
    std::string technology;
    std::string comment;
    bool editable = false;

    // The order of openedPorts matters: {80, 443} and {443, 80} make two records unequal.
    friend bool operator==(const NetworkIp&, const NetworkIp&) = default;
};

// openedPorts points at a vector, so code that walks this list has to handle a sequence besides
// bool and text.
constexpr auto record_fields(std::type_identity<NetworkIp>) {
    return std::tuple{
        field("available", &NetworkIp::available),
        field("openedPorts", &NetworkIp::openedPorts),
        field("ispName", &NetworkIp::ispName),
        field("ispCountry", &NetworkIp::ispCountry),
        field("address", &NetworkIp::address),
        field("addressReverse", &NetworkIp::addressReverse),
        field("addressLocal", &NetworkIp::addressLocal),
        field("addressGateway", &NetworkIp::addressGateway),
        field("asn", &NetworkIp::asn),
        field("technology", &NetworkIp::technology),
        field("comment", &NetworkIp::comment),
    };
}

template <>
struct record_data<zelto::NetworkIp> {
    using type = NetworkIp;
};

}  // namespace zelto::pimpl
