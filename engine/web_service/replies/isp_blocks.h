// web_service::Isp and web_service::GeoIp: the provider and the approximate
// position of the current connection, as the hello and netInfo replies carry
// them. The engine copies the provider fields into the current network's IP
// record and, from a hello reply, takes the position as a GeoIP location.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// A JSON string stays text, a JSON integer becomes a number (its low 32 bits).
using TextOrInteger = std::variant<std::string, std::int32_t>;

struct Isp : ReplyRecord {
    std::string ip;
    std::optional<std::string> ipReverse;
    std::uint8_t ipVersion = 0;  // 4 or 6
    std::optional<std::string> name;
    std::optional<std::string> techno;
    std::optional<std::string> comment;
    std::optional<TextOrInteger> asn;
    std::optional<std::string> mobileIspName;
    std::optional<std::string> mobileIspId;
};

constexpr auto reply_fields(std::type_identity<Isp>) {
    using R = Isp;
    return std::tuple{
        field("IP", &R::ip),
        field("IPReverse", &R::ipReverse),
        field("IPVersion", &R::ipVersion),
        field("Name", &R::name),
        field("Techno", &R::techno),
        field("Comment", &R::comment),
        field("ASN", &R::asn),
        field("MobileISPName", &R::mobileIspName),
        field("MobileISPId", &R::mobileIspId),
    };
}

struct GeoIp : ReplyRecord {
    double latitude = 0;
    double longitude = 0;
    std::string regionCode;
    std::string countryCode;
};

constexpr auto reply_fields(std::type_identity<GeoIp>) {
    using R = GeoIp;
    return std::tuple{
        field("Latitude", &R::latitude),
        field("Longitude", &R::longitude),
        field("RegionCode", &R::regionCode),
        field("CountryCode", &R::countryCode),
    };
}

}  // namespace web_service
