// zelto::InfoPool: one pool of measurement servers as the web service groups
// them (identity, kind, hosting company, network operator, capacity, place);
// zelto::InfoServer: one measurement server of a pool (identity, address, the
// URLs and port of its services). Pools appear in Info::serversPoolsList and
// as the pool of a speed test, servers in the per-server statistics of a speed
// test. Members common to all records: engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT InfoPool : public Record<InfoPool> {
public:
    using Record::Record;

    // Identifier of the pool in the web service; the host passes it back as
    // the pool of a speed test configuration.
    std::uint32_t poolId() const;
    const std::string& name() const;
    // Kind of pool: "os", "ps", "cs", "ios" or "ips" (any text read from JSON).
    const std::string& type() const;
    bool ipV6() const;                           // reachable over IPv6
    const std::string& hoster() const;           // company that hosts the servers
    const std::string& hosterUrl() const;        // web address of that company
    const std::string& hosterLogoUrl() const;    // address of its logo
    const std::string& provider() const;         // network operator of the pool
    std::uint32_t globalBandwidth() const;       // total bandwidth, Mbit/s
    double locationLatitude() const;             // degrees
    double locationLongitude() const;            // degrees
    const std::string& locationCountry() const;  // ISO 3166 country code
    const std::string& locationAal1() const;     // administrative area, first level
    const std::string& locationAal2() const;     // second level
    const std::string& locationAal3() const;     // third level
    const std::string& locationCity() const;
};

class ZELTO_EXPORT InfoServer : public Record<InfoServer> {
public:
    using Record::Record;

    std::uint32_t serverId() const;  // identifier in the web service
    const std::string& name() const;
    const std::string& hostName() const;
    const std::string& ip() const;  // IP address, as text
    // IP version of that address: 4 or 6 pick the family, any other value
    // leaves it unspecified.
    std::uint8_t ipVersion() const;
    const std::string& downloadUrl() const;
    const std::string& uploadUrl() const;
    const std::string& latencyUrl() const;
    std::uint16_t tcpPort() const;
    std::uint32_t upLink() const;    // uplink capacity, as the web service gives it
    std::uint32_t downLink() const;  // downlink capacity, as the web service gives it
};

extern template class Record<InfoPool>;
extern template class Record<InfoServer>;

}  // namespace zelto
