// web_service::Pool and web_service::Server: a measurement-server pool (an
// element of the getPoolList reply, the chosen pool of the getServers and
// saveResult replies) and one server of a pool (an element of "ServerList").
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// With no optional member, a key missing from a pool throws out_of_range and ends the reading of
// the whole reply. A key sent as null or [] passes and leaves the member at its default, so 0 or
// an empty text can also mean "not given". This holds for the optional pool of a saveResult reply
// too, once one is present.
struct Pool : ReplyRecord {
    std::uint32_t id = 0;
    std::string name;
    std::string hoster;
    std::string operatorName;  // "Operator" (a keyword in C++)
    std::uint8_t ipv6 = 0;     // non-zero: the pool serves IPv6
    std::string locationCountryIso3166;
    std::string locationCity;
    std::string locationAal1;
    std::string locationAal2;
    std::string locationAal3;
    double locationLat = 0;
    double locationLng = 0;
    std::uint32_t globalBandwidth = 0;
    // The braces value-initialise it, so comparing two default-built pools reads no indeterminate
    // value.
    PoolType type{};
    std::string sponsorUrl;
    std::string logoUri;
};

// Found by argument-dependent lookup through the Pool inside std::type_identity. A member added to
// the struct but not listed here is neither read from a reply nor compared by operator==.
constexpr auto reply_fields(std::type_identity<Pool>) {
    using R = Pool;
    // Keys are tried in this order and the first failure ends the reading: a pool lacking both
    // "Id" and "Name" reports only "Id".
    return std::tuple{
        field("Id", &R::id),
        field("Name", &R::name),
        field("Hoster", &R::hoster),
        field("Operator", &R::operatorName),
        field("IPv6", &R::ipv6),
        field("LocationCountryIso3166", &R::locationCountryIso3166),
        field("LocationCity", &R::locationCity),
        field("LocationAAL1", &R::locationAal1),
        field("LocationAAL2", &R::locationAal2),
        field("LocationAAL3", &R::locationAal3),
        field("LocationLat", &R::locationLat),
        field("LocationLng", &R::locationLng),
        field("GlobalBandwidth", &R::globalBandwidth),
        field("Type", &R::type),
        field("SponsorURL", &R::sponsorUrl),
        field("LogoURI", &R::logoUri),
    };
}

// Every key is required here as well, the Flash and TCP ones included: a server without them must
// still send the keys, for instance as null.
struct Server : ReplyRecord {
    std::uint32_t id = 0;
    std::string name;
    std::string hostname;
    std::string ip;
    std::uint8_t ipVersion = 0;  // 4 or 6
    // 0 when the reply sends null, so a consumer cannot tell that from a port sent as 0.
    std::uint16_t tlsPort = 0;
    std::string downloadUrl;
    std::string uploadUrl;
    std::string flashDownloadUrl1;
    std::string flashDownloadUrl2;
    std::string flashUploadUrl1;
    std::string flashUploadUrl2;
    std::uint16_t tcpPort = 0;
    std::string tcpProtocol;
    std::string latencyUrl;
    std::uint32_t upLink = 0;
    std::uint32_t downLink = 0;
};

constexpr auto reply_fields(std::type_identity<Server>) {
    using R = Server;
    // Spelling counts to the letter: "Ip" or "TlsPort" would be ignored as unlisted, and the
    // required "IP" or "TLSPort" would then be reported missing.
    return std::tuple{
        field("Id", &R::id),
        field("Name", &R::name),
        field("Hostname", &R::hostname),
        field("IP", &R::ip),
        field("IPVersion", &R::ipVersion),
        field("TLSPort", &R::tlsPort),
        field("DownloadURL", &R::downloadUrl),
        field("UploadURL", &R::uploadUrl),
        field("FlashDownloadURL1", &R::flashDownloadUrl1),
        field("FlashDownloadURL2", &R::flashDownloadUrl2),
        field("FlashUploadURL1", &R::flashUploadUrl1),
        field("FlashUploadURL2", &R::flashUploadUrl2),
        field("TCPPort", &R::tcpPort),
        field("TCPProtocol", &R::tcpProtocol),
        field("LatencyURL", &R::latencyUrl),
        field("UpLink", &R::upLink),
        field("DownLink", &R::downLink),
    };
}

}  // namespace web_service
