// zelto::pimpl::NetworkMobile, NetworkMobileCarrier, NetworkMobileCell and
// NetworkMobileSignal: the data of the cellular records and their field lists.
// A carrier holds its cell and signal by value, a mobile record its carriers
// in a list; each level keeps its own editable flag.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/network/carrier_status.h"
#include "engine/api/network/network_mobile.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Stores the cellular values in plain structs and gives generic code two compile-time hooks for
// them. Getters reach a struct through record_data, which maps the public class to it, while JSON
// and the editable flag walk the tuple that record_fields returns. Declaration order matters: the
// cell and signal structs are complete before the carrier that embeds them, and the carrier before
// the mobile record that lists it. Unqualified names here mean these structs; the public classes
// of the same names need the zelto:: prefix.
struct NetworkMobileCell {
    std::string cellId;
    std::string lac;
    std::string tac;
    std::string psc;
    std::string pci;
    std::string baseStationId;
    std::string networkId;
    std::string systemId;
    std::int32_t arfcn = 0;
    std::int32_t cid = 0;
    std::int32_t rnc = 0;
    std::int32_t enb = 0;
    std::int32_t bandwidth = 0;
    std::string ca;
    // Starts false, so a plainly constructed struct is read-only until set_editable changes it.
    // JSON does not carry it as a field.
    bool editable = false;

    // Compares editable along with the values: a read-only cell with cid 7 and an editable copy of
    // it are unequal.
    friend bool operator==(const NetworkMobileCell&, const NetworkMobileCell&) = default;
};

// A member missing from this list would still take part in operator== but would be skipped by JSON
// and by the other walks over the fields.
constexpr auto record_fields(std::type_identity<NetworkMobileCell>) {
    using C = NetworkMobileCell;
    return std::tuple{
        field("cellId", &C::cellId),
        field("lac", &C::lac),
        field("tac", &C::tac),
        field("psc", &C::psc),
        field("pci", &C::pci),
        field("baseStationId", &C::baseStationId),
        field("networkId", &C::networkId),
        field("systemId", &C::systemId),
        field("arfcn", &C::arfcn),
        field("cid", &C::cid),
        field("rnc", &C::rnc),
        field("enb", &C::enb),
        field("bandwidth", &C::bandwidth),
        field("ca", &C::ca),
    };
}

template <>
struct record_data<zelto::NetworkMobileCell> {
    using type = NetworkMobileCell;
};

struct NetworkMobileSignal {
    // Zero is also the default, so after fromJson a key that was absent and a measure of 0 look
    // the same.
    std::int32_t rssi = 0;
    std::int32_t rssiSystem = 0;
    std::int32_t rscp = 0;
    std::int32_t rsrp = 0;
    std::int32_t rsrpSystem = 0;
    std::int32_t rsrq = 0;
    std::int32_t rssnr = 0;
    std::int32_t cqi = 0;
    // Holds 0 to 255, unlike the signed 32-bit measures around it; a JSON value of 300 does not
    // fit, and fromJson then refuses the whole text.
    std::uint8_t level = 0;
    std::uint8_t levelSystem = 0;
    std::int32_t asu = 0;
    std::int32_t ber = 0;
    std::int32_t snr = 0;
    std::int32_t ecio = 0;
    std::int32_t timingAdvance = 0;
    std::int32_t csiRsrp = 0;
    std::int32_t csiRsrq = 0;
    std::int32_t csiSinr = 0;
    std::int32_t ssRsrp = 0;
    std::int32_t ssRsrq = 0;
    std::int32_t ssSinr = 0;
    bool editable = false;

    friend bool operator==(const NetworkMobileSignal&, const NetworkMobileSignal&) = default;
};

constexpr auto record_fields(std::type_identity<NetworkMobileSignal>) {
    using S = NetworkMobileSignal;
    return std::tuple{
        field("rssi", &S::rssi),
        field("rssiSystem", &S::rssiSystem),
        field("rscp", &S::rscp),
        field("rsrp", &S::rsrp),
        field("rsrpSystem", &S::rsrpSystem),
        field("rsrq", &S::rsrq),
        field("rssnr", &S::rssnr),
        field("cqi", &S::cqi),
        field("level", &S::level),
        field("levelSystem", &S::levelSystem),
        field("asu", &S::asu),
        field("ber", &S::ber),
        field("snr", &S::snr),
        field("ecio", &S::ecio),
        field("timingAdvance", &S::timingAdvance),
        field("csiRsrp", &S::csiRsrp),
        field("csiRsrq", &S::csiRsrq),
        field("csiSinr", &S::csiSinr),
        field("ssRsrp", &S::ssRsrp),
        field("ssRsrq", &S::ssRsrq),
        field("ssSinr", &S::ssSinr),
    };
}

template <>
struct record_data<zelto::NetworkMobileSignal> {
    using type = NetworkMobileSignal;
};

struct NetworkMobileCarrier {
    // A view made with view_of points at this member, inside the carrier's own storage, so it is
    // valid only while the carrier stays in place.
    NetworkMobileCell cell;
    NetworkMobileSignal signal;
    CarrierStatus status = CarrierStatus::None;
    std::string mode;
    bool registred = false;
    std::uint8_t generation = 0;
    // set_editable on a carrier reaches the nested cell and signal first and then sets this flag,
    // so the three agree after the call.
    bool editable = false;

    friend bool operator==(const NetworkMobileCarrier&, const NetworkMobileCarrier&) = default;
};

constexpr auto record_fields(std::type_identity<NetworkMobileCarrier>) {
    using C = NetworkMobileCarrier;
    return std::tuple{
        field("cell", &C::cell),           field("signal", &C::signal),
        field("status", &C::status),       field("mode", &C::mode),
        field("registred", &C::registred), field("generation", &C::generation),
    };
}

template <>
struct record_data<zelto::NetworkMobileCarrier> {
    using type = NetworkMobileCarrier;
};

struct NetworkMobile {
    std::string ispId;
    std::string ispName;
    std::string simId;
    std::string simOperator;
    std::uint16_t simMcc = 0;
    // As a number the code loses its leading zeros: 01 and 001 both become 1.
    std::uint16_t simMnc = 0;
    std::string apn;
    bool cellularModem = false;
    bool networkRoaming = false;
    std::string networkOperator;
    std::uint16_t networkMcc = 0;
    std::uint16_t networkMnc = 0;
    std::string systemOperator;
    std::string generation;
    std::uint8_t generationShort = 0;
    std::string technology;
    std::string technologyShort;
    // The elements live in the vector's buffer, so growth that reallocates it moves them and
    // leaves earlier carrier views dangling.
    std::vector<NetworkMobileCarrier> carriers;
    bool editable = false;

    // Carriers are compared in list order, so two different carriers swapped make the records
    // unequal.
    friend bool operator==(const NetworkMobile&, const NetworkMobile&) = default;
};

constexpr auto record_fields(std::type_identity<NetworkMobile>) {
    using M = NetworkMobile;
    return std::tuple{
        field("ispId", &M::ispId),
        field("ispName", &M::ispName),
        field("simId", &M::simId),
        field("simOperator", &M::simOperator),
        field("simMcc", &M::simMcc),
        field("simMnc", &M::simMnc),
        field("apn", &M::apn),
        field("cellularModem", &M::cellularModem),
        field("networkRoaming", &M::networkRoaming),
        field("networkOperator", &M::networkOperator),
        field("networkMcc", &M::networkMcc),
        field("networkMnc", &M::networkMnc),
        field("systemOperator", &M::systemOperator),
        field("generation", &M::generation),
        field("generationShort", &M::generationShort),
        field("technology", &M::technology),
        field("technologyShort", &M::technologyShort),
        field("carriers", &M::carriers),
    };
}

template <>
struct record_data<zelto::NetworkMobile> {
    using type = NetworkMobile;
};

}  // namespace zelto::pimpl
