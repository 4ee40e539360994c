// zelto::pimpl::InfoPool and zelto::pimpl::InfoServer: the data of the pool and
// server records and their field lists. The same lists serve a pool or a server
// nested in any other record.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/api/info/info_pool.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"

namespace zelto::pimpl {

// Holds the values behind the public pool and server records in two plain structs. After each come
// a constexpr list that pairs text names with member pointers and a record_data specialization
// that ties the public class to its struct. In this namespace the unqualified InfoPool is the
// struct, while zelto::InfoPool is the public class. A new value needs a member here, an entry in
// the list and a getter in the public class.
struct InfoPool {
    std::uint32_t poolId = 0;
    std::string name;
    std::string type;
    bool ipV6 = false;
    std::string hoster;
    std::string hosterUrl;
    std::string hosterLogoUrl;
    std::string provider;
    std::uint32_t globalBandwidth = 0;
    double locationLatitude = 0;
    double locationLongitude = 0;
    std::string locationCountry;
    std::string locationAal1;
    std::string locationAal2;
    std::string locationAal3;
    std::string locationCity;
    bool editable = false;

    // Compares member by member, editable included: two pools alike in all listed fields still
    // differ when only one has editable set.
    friend bool operator==(const InfoPool&, const InfoPool&) = default;
};

// The std::type_identity tag picks the overload by type alone, so no pool has to be built to get
// its list. editable has no entry.
constexpr auto record_fields(std::type_identity<InfoPool>) {
    return std::tuple{
        field("poolId", &InfoPool::poolId),
        field("name", &InfoPool::name),
        field("type", &InfoPool::type),
        field("ipV6", &InfoPool::ipV6),
        field("hoster", &InfoPool::hoster),
        field("hosterUrl", &InfoPool::hosterUrl),
        field("hosterLogoUrl", &InfoPool::hosterLogoUrl),
        field("provider", &InfoPool::provider),
        field("globalBandwidth", &InfoPool::globalBandwidth),
        field("locationLatitude", &InfoPool::locationLatitude),
        field("locationLongitude", &InfoPool::locationLongitude),
        field("locationCountry", &InfoPool::locationCountry),
        field("locationAal1", &InfoPool::locationAal1),
        field("locationAal2", &InfoPool::locationAal2),
        field("locationAal3", &InfoPool::locationAal3),
        field("locationCity", &InfoPool::locationCity),
    };
}

// Has to be visible before the first use of record_data<zelto::InfoPool>; C++ does not allow a
// specialization to follow a use that instantiates the primary template.
template <>
struct record_data<zelto::InfoPool> {
    using type = InfoPool;
};

struct InfoServer {
    std::uint32_t serverId = 0;
    std::string name;
    std::string hostName;
    std::string ip;
    // Stays 0 until filled, which is neither 4 nor 6 and so leaves the family unspecified.
    std::uint8_t ipVersion = 0;
    std::string downloadUrl;
    std::string uploadUrl;
    std::string latencyUrl;
    std::uint16_t tcpPort = 0;
    std::uint32_t upLink = 0;
    std::uint32_t downLink = 0;
    bool editable = false;

    friend bool operator==(const InfoServer&, const InfoServer&) = default;
};

// Member pointers name no particular object, so one list serves any server. Their types differ
// (text, 8, 16 and 32 bits), hence a tuple and not an array.
constexpr auto record_fields(std::type_identity<InfoServer>) {
    return std::tuple{
        field("serverId", &InfoServer::serverId),   field("name", &InfoServer::name),
        field("hostName", &InfoServer::hostName),   field("ip", &InfoServer::ip),
        field("ipVersion", &InfoServer::ipVersion), field("downloadUrl", &InfoServer::downloadUrl),
        field("uploadUrl", &InfoServer::uploadUrl), field("latencyUrl", &InfoServer::latencyUrl),
        field("tcpPort", &InfoServer::tcpPort),     field("upLink", &InfoServer::upLink),
        field("downLink", &InfoServer::downLink),
    };
}

template <>
struct record_data<zelto::InfoServer> {
    using type = InfoServer;
};

}  // namespace zelto::pimpl
