// The cellular records: getters over their data and the record pattern.
#include "engine/api/network/network_mobile.h"

#include "engine/api/network/network_mobile_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// Emits the shared record code for the four cellular classes and returns their stored values. The
// records nest: a NetworkMobile holds a list of carriers, and each carrier holds one cell and one
// signal. Callers therefore go from carriers() to cell() or signal() and then to the single
// figures. Nested records are handed out as public objects made by view_of and views_of, text as
// references into the data, and numbers by value.
template class Record<NetworkMobileCell>;
template class Record<NetworkMobileSignal>;
template class Record<NetworkMobileCarrier>;
template class Record<NetworkMobile>;
// Each public class may hold no more than its one shared_ptr-sized handle. New values go into the
// pimpl structs, and a member added to a public class fails here.
static_assert(sizeof(NetworkMobileCell) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(NetworkMobileSignal) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(NetworkMobileCarrier) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(NetworkMobile) == sizeof(std::shared_ptr<void>));

// This reference, like those of the other text getters, points into the record's data; copy the
// string to keep it longer than that data.
const std::string& NetworkMobileCell::cellId() const {
    return pimpl::data_of(*this).cellId;
}

const std::string& NetworkMobileCell::lac() const {
    return pimpl::data_of(*this).lac;
}

const std::string& NetworkMobileCell::tac() const {
    return pimpl::data_of(*this).tac;
}

const std::string& NetworkMobileCell::psc() const {
    return pimpl::data_of(*this).psc;
}

const std::string& NetworkMobileCell::pci() const {
    return pimpl::data_of(*this).pci;
}

const std::string& NetworkMobileCell::baseStationId() const {
    return pimpl::data_of(*this).baseStationId;
}

const std::string& NetworkMobileCell::networkId() const {
    return pimpl::data_of(*this).networkId;
}

const std::string& NetworkMobileCell::systemId() const {
    return pimpl::data_of(*this).systemId;
}

std::int32_t NetworkMobileCell::arfcn() const {
    return pimpl::data_of(*this).arfcn;
}

// A stored number of its own, separate from the text in cellId; neither getter derives its result
// from the other.
std::int32_t NetworkMobileCell::cid() const {
    return pimpl::data_of(*this).cid;
}

// Read from its own member and not split out of cid, so the two agree only if whoever filled the
// data made them agree.
std::int32_t NetworkMobileCell::rnc() const {
    return pimpl::data_of(*this).rnc;
}

std::int32_t NetworkMobileCell::enb() const {
    return pimpl::data_of(*this).enb;
}

std::int32_t NetworkMobileCell::bandwidth() const {
    return pimpl::data_of(*this).bandwidth;
}

const std::string& NetworkMobileCell::ca() const {
    return pimpl::data_of(*this).ca;
}

// The signal figures are signed because received power in dBm is normally below zero, for example
// -100.
std::int32_t NetworkMobileSignal::rssi() const {
    return pimpl::data_of(*this).rssi;
}

// Kept beside rssi as a second stored figure. Neither getter falls back to the other, so a caller
// that prefers one has to choose; rsrp with rsrpSystem and level with levelSystem work the same
// way.
std::int32_t NetworkMobileSignal::rssiSystem() const {
    return pimpl::data_of(*this).rssiSystem;
}

std::int32_t NetworkMobileSignal::rscp() const {
    return pimpl::data_of(*this).rscp;
}

std::int32_t NetworkMobileSignal::rsrp() const {
    return pimpl::data_of(*this).rsrp;
}

std::int32_t NetworkMobileSignal::rsrpSystem() const {
    return pimpl::data_of(*this).rsrpSystem;
}

std::int32_t NetworkMobileSignal::rsrq() const {
    return pimpl::data_of(*this).rsrq;
}

std::int32_t NetworkMobileSignal::rssnr() const {
    return pimpl::data_of(*this).rssnr;
}

std::int32_t NetworkMobileSignal::cqi() const {
    return pimpl::data_of(*this).cqi;
}

// An 8-bit type that C++ streams print as a character: a level of 4 comes out as the byte 4, not
// the digit. Convert it to int before printing.
std::uint8_t NetworkMobileSignal::level() const {
    return pimpl::data_of(*this).level;
}

std::uint8_t NetworkMobileSignal::levelSystem() const {
    return pimpl::data_of(*this).levelSystem;
}

std::int32_t NetworkMobileSignal::asu() const {
    return pimpl::data_of(*this).asu;
}

std::int32_t NetworkMobileSignal::ber() const {
    return pimpl::data_of(*this).ber;
}

std::int32_t NetworkMobileSignal::snr() const {
    return pimpl::data_of(*this).snr;
}

std::int32_t NetworkMobileSignal::ecio() const {
    return pimpl::data_of(*this).ecio;
}

std::int32_t NetworkMobileSignal::timingAdvance() const {
    return pimpl::data_of(*this).timingAdvance;
}

// The csi and ss figures have members of their own and do not stand in for rsrp, rsrq or snr when
// those are unset.
std::int32_t NetworkMobileSignal::csiRsrp() const {
    return pimpl::data_of(*this).csiRsrp;
}

std::int32_t NetworkMobileSignal::csiRsrq() const {
    return pimpl::data_of(*this).csiRsrq;
}

std::int32_t NetworkMobileSignal::csiSinr() const {
    return pimpl::data_of(*this).csiSinr;
}

std::int32_t NetworkMobileSignal::ssRsrp() const {
    return pimpl::data_of(*this).ssRsrp;
}

std::int32_t NetworkMobileSignal::ssRsrq() const {
    return pimpl::data_of(*this).ssRsrq;
}

std::int32_t NetworkMobileSignal::ssSinr() const {
    return pimpl::data_of(*this).ssSinr;
}

// Returned as a plain object and not as std::optional, because the carrier holds its cell
// directly: there is no absent state to test for. NetworkMobileCell is the public class here, and
// view_of makes it from the pimpl struct of the same name.
NetworkMobileCell NetworkMobileCarrier::cell() const {
    return pimpl::view_of<NetworkMobileCell>(pimpl::data_of(*this).cell);
}

NetworkMobileSignal NetworkMobileCarrier::signal() const {
    return pimpl::view_of<NetworkMobileSignal>(pimpl::data_of(*this).signal);
}

// Passed on unchecked, so it can be a code that CarrierStatus does not name; a switch over it
// needs a default branch.
CarrierStatus NetworkMobileCarrier::status() const {
    return pimpl::data_of(*this).status;
}

const std::string& NetworkMobileCarrier::mode() const {
    return pimpl::data_of(*this).mode;
}

bool NetworkMobileCarrier::registred() const {
    return pimpl::data_of(*this).registred;
}

// A number here, while NetworkMobile::generation() returns text; the numeric counterpart there is
// generationShort().
std::uint8_t NetworkMobileCarrier::generation() const {
    return pimpl::data_of(*this).generation;
}

const std::string& NetworkMobile::ispId() const {
    return pimpl::data_of(*this).ispId;
}

const std::string& NetworkMobile::ispName() const {
    return pimpl::data_of(*this).ispName;
}

const std::string& NetworkMobile::simId() const {
    return pimpl::data_of(*this).simId;
}

const std::string& NetworkMobile::simOperator() const {
    return pimpl::data_of(*this).simOperator;
}

// A number keeps no leading zeros: a code written as 01 reads as 1, so 01 and 001 cannot be told
// apart. The same holds for simMnc, networkMcc and networkMnc.
std::uint16_t NetworkMobile::simMcc() const {
    return pimpl::data_of(*this).simMcc;
}

std::uint16_t NetworkMobile::simMnc() const {
    return pimpl::data_of(*this).simMnc;
}

const std::string& NetworkMobile::apn() const {
    return pimpl::data_of(*this).apn;
}

bool NetworkMobile::cellularModem() const {
    return pimpl::data_of(*this).cellularModem;
}

bool NetworkMobile::networkRoaming() const {
    return pimpl::data_of(*this).networkRoaming;
}

const std::string& NetworkMobile::networkOperator() const {
    return pimpl::data_of(*this).networkOperator;
}

// Stored apart from simMcc, and neither replaces the other when one is 0.
std::uint16_t NetworkMobile::networkMcc() const {
    return pimpl::data_of(*this).networkMcc;
}

std::uint16_t NetworkMobile::networkMnc() const {
    return pimpl::data_of(*this).networkMnc;
}

const std::string& NetworkMobile::systemOperator() const {
    return pimpl::data_of(*this).systemOperator;
}

const std::string& NetworkMobile::generation() const {
    return pimpl::data_of(*this).generation;
}

// Not worked out from the text of generation(); both are stored, and this getter returns its own
// member.
std::uint8_t NetworkMobile::generationShort() const {
    return pimpl::data_of(*this).generationShort;
}

const std::string& NetworkMobile::technology() const {
    return pimpl::data_of(*this).technology;
}

const std::string& NetworkMobile::technologyShort() const {
    return pimpl::data_of(*this).technologyShort;
}

// Builds a new vector at each call, so adding or removing elements in it leaves the stored list
// alone. Keep the result in a variable when looping by index, since calling carriers() for each
// element builds the whole vector again. Without stored carriers there is nothing to loop over, so
// check for an empty result before taking the first element.
std::vector<NetworkMobileCarrier> NetworkMobile::carriers() const {
    return pimpl::views_of<NetworkMobileCarrier>(pimpl::data_of(*this).carriers);
}

}  // namespace zelto
