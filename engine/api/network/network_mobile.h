// The cellular records: zelto::NetworkMobile (the subscription and the network
// it is registered on, with its radio carriers), zelto::NetworkMobileCarrier
// (one carrier: serving cell, signal, status, mode), zelto::NetworkMobileCell
// (the identity of a cell) and zelto::NetworkMobileSignal (radio measures).
// A Network holds up to two of them (mobile, mobileSecondary).
//
// The engine's own probes never fill these records: every value comes from
// JSON, and the engine stores, copies and exchanges it without interpreting
// it. The cell and signal getters carry the usual abbreviations of the
// cellular standards. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/network/carrier_status.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT NetworkMobileCell : public Record<NetworkMobileCell> {
public:
    using Record::Record;

    const std::string& cellId() const;         // cell identity
    const std::string& lac() const;            // location area code
    const std::string& tac() const;            // tracking area code
    const std::string& psc() const;            // primary scrambling code
    const std::string& pci() const;            // physical cell identity
    const std::string& baseStationId() const;  // base station identity
    const std::string& networkId() const;      // network identity
    const std::string& systemId() const;       // system identity
    std::int32_t arfcn() const;                // absolute radio-frequency channel number
    std::int32_t cid() const;                  // cell identity, numeric
    std::int32_t rnc() const;                  // radio network controller identity
    std::int32_t enb() const;                  // base station (eNodeB) identity
    std::int32_t bandwidth() const;            // channel bandwidth
    const std::string& ca() const;             // carrier aggregation
};

class ZELTO_EXPORT NetworkMobileSignal : public Record<NetworkMobileSignal> {
public:
    using Record::Record;

    // The *System twins hold the same measure as the operating system reports it.
    std::int32_t rssi() const;  // received signal strength indicator
    std::int32_t rssiSystem() const;
    std::int32_t rscp() const;  // received signal code power
    std::int32_t rsrp() const;  // reference signal received power
    std::int32_t rsrpSystem() const;
    std::int32_t rsrq() const;   // reference signal received quality
    std::int32_t rssnr() const;  // reference signal signal-to-noise ratio
    std::int32_t cqi() const;    // channel quality indicator
    std::uint8_t level() const;  // signal level
    std::uint8_t levelSystem() const;
    std::int32_t asu() const;            // arbitrary strength unit
    std::int32_t ber() const;            // bit error rate
    std::int32_t snr() const;            // signal-to-noise ratio
    std::int32_t ecio() const;           // energy per chip over interference
    std::int32_t timingAdvance() const;  // timing advance
    std::int32_t csiRsrp() const;        // channel-state-information RSRP
    std::int32_t csiRsrq() const;        // channel-state-information RSRQ
    std::int32_t csiSinr() const;        // channel-state-information SINR
    std::int32_t ssRsrp() const;         // synchronisation-signal RSRP
    std::int32_t ssRsrq() const;         // synchronisation-signal RSRQ
    std::int32_t ssSinr() const;         // synchronisation-signal SINR
};

class ZELTO_EXPORT NetworkMobileCarrier : public Record<NetworkMobileCarrier> {
public:
    using Record::Record;

    NetworkMobileCell cell() const;      // a view on the carrier's serving cell
    NetworkMobileSignal signal() const;  // a view on the carrier's measures
    CarrierStatus status() const;        // CarrierStatus::None unless JSON says otherwise
    const std::string& mode() const;
    // Registered on this carrier. The name (also the JSON key) is spelled
    // "registred" on purpose: stored and exchanged documents use it.
    bool registred() const;
    std::uint8_t generation() const;  // generation of this carrier, as a number
};

class ZELTO_EXPORT NetworkMobile : public Record<NetworkMobile> {
public:
    using Record::Record;

    const std::string& ispId() const;        // identifier of the mobile provider
    const std::string& ispName() const;      // name of the mobile provider
    const std::string& simId() const;        // identifier of the SIM card
    const std::string& simOperator() const;  // operator of the SIM card
    std::uint16_t simMcc() const;            // mobile country code of the SIM
    std::uint16_t simMnc() const;            // mobile network code of the SIM
    const std::string& apn() const;          // access point name
    bool cellularModem() const;              // connected through a cellular modem
    bool networkRoaming() const;             // roaming
    // Operator, country and network code of the network registered on.
    const std::string& networkOperator() const;
    std::uint16_t networkMcc() const;
    std::uint16_t networkMnc() const;
    const std::string& systemOperator() const;   // operator name as the system reports it
    const std::string& generation() const;       // network generation, as text
    std::uint8_t generationShort() const;        // network generation, as a number
    const std::string& technology() const;       // radio access technology
    const std::string& technologyShort() const;  // the same, short form
    // The radio carriers, one view per carrier in list order, in a new vector
    // on every call. The views die when the list is replaced (fromJson on this
    // record or on the Network holding it): keep copy() of one that must last.
    std::vector<NetworkMobileCarrier> carriers() const;
};

extern template class Record<NetworkMobileCell>;
extern template class Record<NetworkMobileSignal>;
extern template class Record<NetworkMobileCarrier>;
extern template class Record<NetworkMobile>;

}  // namespace zelto
