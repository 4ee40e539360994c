/*
 * Turns one decoded pool entry into the engine's public InfoPool, member by member.
 */
#include "engine/web_service/messages/pool_description.h"

namespace web_service {

zelto::pimpl::InfoPool to_info_pool(const Pool& pool) {
    zelto::pimpl::InfoPool info;
    info.poolId = pool.id;
    info.name = pool.name;
    info.type = name_from_enum(pool.type).value();
    // Stored as a flag by comparing with 0: a value of 0 gives false, 1 gives true.
    info.ipV6 = pool.ipv6 != 0;
    info.hoster = pool.hoster;
    // Names differ across the two sides: sponsorUrl fills hosterUrl, and operatorName fills
    // provider.
    info.hosterUrl = pool.sponsorUrl;
    info.hosterLogoUrl = pool.logoUri;
    info.provider = pool.operatorName;
    info.globalBandwidth = pool.globalBandwidth;
    info.locationLatitude = pool.locationLat;
    info.locationLongitude = pool.locationLng;
    info.locationCountry = pool.locationCountryIso3166;
    info.locationAal1 = pool.locationAal1;
    info.locationAal2 = pool.locationAal2;
    info.locationAal3 = pool.locationAal3;
    info.locationCity = pool.locationCity;
    return info;
}

}  // namespace web_service
