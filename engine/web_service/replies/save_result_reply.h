// web_service::save_result::Response: the reply to a result upload. "Status"
// is plain text, and the result counts as saved only when it is exactly "OK";
// the identifiers, score, share addresses, statistics, records and geocoded
// address then go to the last test result, each only when present.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/web_service/replies/pool_and_server.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// Statistics of the country or of the first administrative level; absent
// averages count as 0.
struct Stats : ReplyRecord {
    std::string updateDate;
    std::uint32_t samples = 0;
    std::string isp;
    std::string ispColor;
    std::optional<std::uint32_t> scoreAvg;
    std::optional<std::uint32_t> downloadAvg;
    std::optional<std::uint32_t> uploadAvg;
    std::optional<float> browsePrAvg;
    std::optional<float> streamPrAvg;
};

constexpr auto reply_fields(std::type_identity<Stats>) {
    using R = Stats;
    return std::tuple{
        field("UpdateDate", &R::updateDate),
        field("Samples", &R::samples),
        field("ISP", &R::isp),
        field("ISPColor", &R::ispColor),
        field("ScoreAvg", &R::scoreAvg),
        field("DownloadAvg", &R::downloadAvg),
        field("UploadAvg", &R::uploadAvg),
        field("BrowsePRAvg", &R::browsePrAvg),
        field("StreamPRAvg", &R::streamPrAvg),
    };
}

struct RecordEntry : ReplyRecord {
    std::string date;
    std::string isp;
    double value = 0;
};

constexpr auto reply_fields(std::type_identity<RecordEntry>) {
    using R = RecordEntry;
    return std::tuple{
        field("Date", &R::date),
        field("ISP", &R::isp),
        field("Value", &R::value),
    };
}

// The reverse-geocoded address of the test position; absent parts are empty.
struct GeocodedAddress : ReplyRecord {
    std::optional<std::string> full;
    std::optional<std::string> aal1;
    std::optional<std::string> aal2;
    std::optional<std::string> locality;
    std::optional<std::string> countryIso3166;
};

constexpr auto reply_fields(std::type_identity<GeocodedAddress>) {
    using R = GeocodedAddress;
    return std::tuple{
        field("Full", &R::full),
        field("Aal1", &R::aal1),
        field("Aal2", &R::aal2),
        field("Locality", &R::locality),
        field("CountryIso3166", &R::countryIso3166),
    };
}

namespace save_result {

struct Response : ReplyRecord {
    std::string status;
    std::string globalStatus;
    std::optional<std::string> message;
    std::optional<std::uint64_t> resultId;
    std::optional<std::string> resultKey;
    std::optional<std::uint32_t> score;
    std::optional<std::string> sharePictureUrl;
    std::optional<std::string> fbPictureUrl;
    std::optional<std::string> resultUrl;
    std::optional<std::string> tweetUrl;
    std::optional<std::vector<Stats>> statsCountry;
    std::optional<std::vector<Stats>> statsAal1;
    std::optional<RecordEntry> recordCountry;
    std::optional<RecordEntry> recordAal1;
    std::optional<std::string> savedDateTime;
    std::optional<std::string> isp;
    std::optional<Pool> pool;
    std::optional<GeocodedAddress> nominatim;
    std::optional<std::string> metaData;

    // Exactly "OK", case included.
    bool saved() const { return status == "OK"; }
    // The share addresses count only all together.
    bool hasShare() const { return resultUrl && sharePictureUrl && fbPictureUrl && tweetUrl; }
};

constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("Status", &R::status),
        field("GlobalStatus", &R::globalStatus),
        field("Message", &R::message),
        field("ResultId", &R::resultId),
        field("ResultKey", &R::resultKey),
        field("Score", &R::score),
        field("SharePictureURL", &R::sharePictureUrl),
        field("FBPictureURL", &R::fbPictureUrl),
        field("ResultURL", &R::resultUrl),
        field("TweetURL", &R::tweetUrl),
        field("StatsCountry", &R::statsCountry),
        field("StatsAal1", &R::statsAal1),
        field("RecordCountry", &R::recordCountry),
        field("RecordAal1", &R::recordAal1),
        field("SavedDateTime", &R::savedDateTime),
        field("ISP", &R::isp),
        field("Pool", &R::pool),
        field("Nominatim", &R::nominatim),
        field("MetaData", &R::metaData),
    };
}

}  // namespace save_result

}  // namespace web_service
