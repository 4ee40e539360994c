/*
 * Checks to_info_pool, which turns a pool entry from the web service into the InfoPool given to
 * the application side. One test compares a fully filled entry as a whole, and the other varies
 * the type and the IPv6 number on the same sample.
 */
#include "engine/web_service/messages/pool_description.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

web_service::Pool sample_pool() {
    web_service::Pool pool;
    pool.id = 4711;
    pool.name = "Frankfurt";
    pool.hoster = "Hoster GmbH";
    pool.operatorName = "Carrier AG";
    // Two instead of one, to show that the number is turned into a flag by being nonzero.
    pool.ipv6 = 2;
    pool.locationCountryIso3166 = "DE";
    pool.locationCity = "Frankfurt am Main";
    pool.locationAal1 = "Hessen";
    pool.locationAal2 = "Darmstadt";
    pool.locationAal3 = "Frankfurt";
    pool.locationLat = 50.11;
    pool.locationLng = 8.68;
    pool.globalBandwidth = 40000;
    pool.type = web_service::PoolType::Ips;
    pool.sponsorUrl = "https://hoster.example/";
    pool.logoUri = "https://hoster.example/logo.png";
    return pool;
}

TEST(PoolDescription, EveryMemberLandsInItsPlace) {
    const auto pool = sample_pool();

    // Several members change their name on the way: operatorName becomes provider, sponsorUrl
    // becomes hosterUrl and logoUri becomes hosterLogoUrl.
    zelto::pimpl::InfoPool expected;
    expected.poolId = 4711;
    expected.name = "Frankfurt";
    expected.type = "ips";
    expected.ipV6 = true;
    expected.hoster = "Hoster GmbH";
    expected.hosterUrl = "https://hoster.example/";
    expected.hosterLogoUrl = "https://hoster.example/logo.png";
    expected.provider = "Carrier AG";
    expected.globalBandwidth = 40000;
    expected.locationLatitude = 50.11;
    expected.locationLongitude = 8.68;
    expected.locationCountry = "DE";
    expected.locationAal1 = "Hessen";
    expected.locationAal2 = "Darmstadt";
    expected.locationAal3 = "Frankfurt";
    expected.locationCity = "Frankfurt am Main";
    // Nothing in the sample entry sets this; the conversion must leave it false.
    expected.editable = false;

    EXPECT_EQ(web_service::to_info_pool(pool), expected);
    EXPECT_EQ(pool.name, "Frankfurt") << "the entry is left as it was";
}

TEST(PoolDescription, TypeWordsAndFlag) {
    auto pool = sample_pool();
    const std::pair<web_service::PoolType, const char*> types[] = {
        {web_service::PoolType::Os, "os"},   {web_service::PoolType::Ps, "ps"},
        {web_service::PoolType::Cs, "cs"},   {web_service::PoolType::Ios, "ios"},
        {web_service::PoolType::Ips, "ips"},
    };
    for (const auto& [type, word] : types) {
        pool.type = type;
        EXPECT_EQ(web_service::to_info_pool(pool).type, word);
    }
    pool.ipv6 = 0;
    EXPECT_FALSE(web_service::to_info_pool(pool).ipV6);

    // Ips is position 4, so 5 is the first value without a word. The missing word surfaces as
    // std::bad_optional_access, not as the std::out_of_range that writing such a value to JSON
    // gives.
    pool.type = static_cast<web_service::PoolType>(5);
    EXPECT_THROW(web_service::to_info_pool(pool), std::bad_optional_access);
}

}  // namespace
