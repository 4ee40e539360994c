/*
 * Six result records get their JSON form here, in both directions, from one table per record that
 * pairs each key with a pointer to a member. to_json and from_json pick the table through an empty
 * type_identity tag and pass it on with the record and the JSON value to write_message or
 * read_message. Since both directions use the same table, a key cannot be spelled one way when
 * written and another way when read. The template bodies live here and not in the header, so the
 * explicit instantiations at the end supply the code that other source files link to.
 */
#include "engine/web_service/requests/save_result_parts.h"

#include <tuple>
#include <type_traits>

#include "engine/web_service/requests/message_fields.h"

namespace web_service {

namespace {

// Each list in declaration order: the order of writing and reading.
constexpr auto fields_of(std::type_identity<ServerUsageRecord>) {
    using R = ServerUsageRecord;
    // The rows hold member pointers of different types, hence a tuple and a deduced return type.
    // The key is a separate text: renaming a member leaves the JSON unchanged, while changing the
    // text changes the document and what can be read back from the results queue. The latency
    // members are 16-bit whole numbers here but doubles under the same keys in SpeedTestResult, so
    // an average of 12.7 fits there and not here.
    return std::tuple{
        message_field("serverId", &R::serverId),
        message_field("downloadedBytes", &R::downloadedBytes),
        message_field("downloadSpeedAvg", &R::downloadSpeedAvg),
        message_field("downloadSpeedMax", &R::downloadSpeedMax),
        message_field("uploadedBytes", &R::uploadedBytes),
        message_field("uploadSpeedAvg", &R::uploadSpeedAvg),
        message_field("uploadSpeedMax", &R::uploadSpeedMax),
        message_field("latencyAvg", &R::latencyAvg),
        message_field("latencyMin", &R::latencyMin),
        message_field("latencyJitter", &R::latencyJitter),
    };
}

// The compiler does not compare this list with the struct. A member added to SpeedTestResult
// without a row here still builds, but is neither written nor restored, and the defaulted
// operator== would then tell a record with that member set from its copy read back.
constexpr auto fields_of(std::type_identity<SpeedTestResult>) {
    using R = SpeedTestResult;
    return std::tuple{
        message_field("poolId", &R::poolId),
        message_field("status", &R::status),
        message_field("downloadSpeedAvg", &R::downloadSpeedAvg),
        message_field("downloadSpeedMax", &R::downloadSpeedMax),
        message_field("uploadSpeedAvg", &R::uploadSpeedAvg),
        message_field("uploadSpeedMax", &R::uploadSpeedMax),
        message_field("latencyAvg", &R::latencyAvg),
        message_field("latencyMin", &R::latencyMin),
        message_field("latencyJitter", &R::latencyJitter),
        message_field("latencyMedian", &R::latencyMedian),
        message_field("latencyServerIdentifiers", &R::latencyServerIdentifiers),
        message_field("serverUsage", &R::serverUsage),
        message_field("poolAutoSelect", &R::poolAutoSelect),
        message_field("downloadDuration", &R::downloadDuration),
        message_field("uploadDuration", &R::uploadDuration),
        message_field("uploadCacheDuration", &R::uploadCacheDuration),
        message_field("latencySamples", &R::latencySamples),
        message_field("downloadConnections", &R::downloadConnections),
        message_field("uploadConnections", &R::uploadConnections),
        message_field("downloadCacheDuration", &R::downloadCacheDuration),
        message_field("downloadConnectionTime", &R::downloadConnectionTime),
        message_field("uploadConnectionTime", &R::uploadConnectionTime),
        message_field("downloadHandshakeTime", &R::downloadHandshakeTime),
        message_field("uploadHandshakeTime", &R::uploadHandshakeTime),
        message_field("downloadBytesTransferred", &R::downloadBytesTransferred),
        message_field("uploadBytesTransferred", &R::uploadBytesTransferred),
        message_field("downloadSpeedAvgSS", &R::downloadSpeedAvgSS),
        message_field("uploadSpeedAvgSS", &R::uploadSpeedAvgSS),
        message_field("fileSize", &R::fileSize),
        message_field("fileType", &R::fileType),
        message_field("fileUrl", &R::fileUrl),
        message_field("downloadPacketLoss", &R::downloadPacketLoss),
        message_field("downloadLoadedLatency", &R::downloadLoadedLatency),
        message_field("downloadLoadedJitter", &R::downloadLoadedJitter),
        message_field("downloadServerIdentifiers", &R::downloadServerIdentifiers),
        message_field("uploadLoadedLatency", &R::uploadLoadedLatency),
        message_field("uploadLoadedJitter", &R::uploadLoadedJitter),
        message_field("uploadServerIdentifiers", &R::uploadServerIdentifiers),
        message_field("protocol", &R::protocol),
        message_field("sourcePortRangeMin", &R::sourcePortRangeMin),
        message_field("sourcePortRangeMax", &R::sourcePortRangeMax),
    };
}

constexpr auto fields_of(std::type_identity<BrowseSampleRecord>) {
    using R = BrowseSampleRecord;
    // timeElapsed is one page's loading time here, while the entry's rate is performanceRate; the
    // enclosing browse part uses performanceRateAvg for its own figure, so the two lists cannot
    // share rows.
    return std::tuple{
        message_field("urlId", &R::urlId),
        message_field("url", &R::url),
        message_field("status", &R::status),
        message_field("performanceRate", &R::performanceRate),
        message_field("bytesTransferred", &R::bytesTransferred),
        message_field("timeElapsed", &R::timeElapsed),
        message_field("firstContentfulPaint", &R::firstContentfulPaint),
    };
}

constexpr auto fields_of(std::type_identity<BrowseTestResult>) {
    using R = BrowseTestResult;
    // browsedURLs holds BrowseSampleRecord entries, whose own table is the overload above; the
    // capitals in the key are part of the document's format.
    return std::tuple{
        message_field("status", &R::status),
        message_field("bytesTransferred", &R::bytesTransferred),
        message_field("timeElapsed", &R::timeElapsed),
        message_field("performanceRateAvg", &R::performanceRateAvg),
        message_field("browsedURLs", &R::browsedURLs),
    };
}

constexpr auto fields_of(std::type_identity<StreamSampleRecord>) {
    using R = StreamSampleRecord;
    // videoId, code and provider describe the whole stream test and repeat in each entry, so an
    // entry can be read without its parent. From code onwards the members are optional, which
    // keeps an absent value distinct from a real 0 or an empty text.
    return std::tuple{
        message_field("videoId", &R::videoId),
        message_field("resolution", &R::resolution),
        message_field("status", &R::status),
        message_field("performanceRate", &R::performanceRate),
        message_field("bytesTransferred", &R::bytesTransferred),
        message_field("loadingTime", &R::loadingTime),
        message_field("bufferingTime", &R::bufferingTime),
        message_field("timeElapsed", &R::timeElapsed),
        message_field("code", &R::code),
        message_field("provider", &R::provider),
        message_field("serverHost", &R::serverHost),
        message_field("fps", &R::fps),
        message_field("transport", &R::transport),
        message_field("codec", &R::codec),
        message_field("codecFeatures", &R::codecFeatures),
        message_field("codecId", &R::codecId),
        message_field("width", &R::width),
        message_field("height", &R::height),
    };
}

constexpr auto fields_of(std::type_identity<StreamTestResult>) {
    using R = StreamTestResult;
    // The rows from streamFetchMode to jsLog, without playerVersion or player, are filled in only
    // after the result's conversion. They still need their place here, or the values added by the
    // upload would be lost when the record is written.
    return std::tuple{
        message_field("status", &R::status),
        message_field("bytesTransferred", &R::bytesTransferred),
        message_field("timeElapsed", &R::timeElapsed),
        message_field("performanceRateAvg", &R::performanceRateAvg),
        message_field("watchedVideos", &R::watchedVideos),
        message_field("player", &R::player),
        message_field("playerVersion", &R::playerVersion),
        message_field("streamFetchMode", &R::streamFetchMode),
        message_field("streamMode", &R::streamMode),
        message_field("injectionVersion", &R::injectionVersion),
        message_field("browserConsole", &R::browserConsole),
        message_field("jsLog", &R::jsLog),
    };
}

}  // namespace

// The fields_of overloads must stay above this template. They sit in an unnamed namespace, which
// argument-dependent lookup does not search, so the call below finds only those declared before
// it; one added further down would fail to compile when its record is instantiated.
template <SaveResultPart Part>
void to_json(nlohmann::json& target, const Part& part) {
    // The tag carries just the type, so choosing the table needs no record to be built.
    write_message(target, part, fields_of(std::type_identity<Part>{}));
}

template <SaveResultPart Part>
void from_json(const nlohmann::json& source, Part& part) {
    // The record is filled in place: a member without a row in the table keeps whatever value it
    // had before the call.
    read_message(source, part, fields_of(std::type_identity<Part>{}));
}

// Part is deduced from the argument, so each pair below fixes one record type. A further record
// needs its name in SaveResultPart, a fields_of overload and a pair here; without the pair,
// callers in other source files compile but fail to link.
template void to_json(nlohmann::json&, const ServerUsageRecord&);
template void from_json(const nlohmann::json&, ServerUsageRecord&);
template void to_json(nlohmann::json&, const SpeedTestResult&);
template void from_json(const nlohmann::json&, SpeedTestResult&);
template void to_json(nlohmann::json&, const BrowseSampleRecord&);
template void from_json(const nlohmann::json&, BrowseSampleRecord&);
template void to_json(nlohmann::json&, const BrowseTestResult&);
template void from_json(const nlohmann::json&, BrowseTestResult&);
template void to_json(nlohmann::json&, const StreamSampleRecord&);
template void from_json(const nlohmann::json&, StreamSampleRecord&);
template void to_json(nlohmann::json&, const StreamTestResult&);
// Reading needs its own instantiation, as the one for to_json does not produce from_json.
template void from_json(const nlohmann::json&, StreamTestResult&);

}  // namespace web_service
