// The three test parts of the save-result document and their list entries:
// web_service::SpeedTestResult ("speedResult") with its ServerUsageRecord
// entries, web_service::BrowseTestResult ("browseResult") with its
// BrowseSampleRecord entries, web_service::StreamTestResult ("streamResult")
// with its StreamSampleRecord entries.
//
// Bit rates are kbit/s (bit/s divided by 1000, truncated). A part of a test that
// did not run is still written, all zeros and empty lists with status "OK"
// (position 0). Same encoding rules as the requests; the results queue reads
// these back, so every member is read with the kind it was written with.
#pragma once

#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/web_service/messages/vocabularies.h"

namespace web_service {

// One measurement server's share of the speed test, merged over the download,
// upload and latency statistics; a group the server took no part in stays 0.
struct ServerUsageRecord {
    std::uint32_t serverId = 0;
    std::uint64_t downloadedBytes = 0;
    std::uint32_t downloadSpeedAvg = 0;
    std::uint32_t downloadSpeedMax = 0;
    std::uint64_t uploadedBytes = 0;
    std::uint32_t uploadSpeedAvg = 0;
    std::uint32_t uploadSpeedMax = 0;
    std::uint16_t latencyAvg = 0;
    std::uint16_t latencyMin = 0;
    std::uint16_t latencyJitter = 0;

    friend bool operator==(const ServerUsageRecord&, const ServerUsageRecord&) = default;
};

struct SpeedTestResult {
    std::uint32_t poolId = 0;
    Status status{};
    std::uint32_t downloadSpeedAvg = 0;
    std::uint32_t downloadSpeedMax = 0;
    std::uint32_t uploadSpeedAvg = 0;
    std::uint32_t uploadSpeedMax = 0;
    double latencyAvg = 0;
    double latencyMin = 0;
    double latencyJitter = 0;
    double latencyMedian = 0;
    std::optional<std::vector<std::string>> latencyServerIdentifiers;
    std::vector<ServerUsageRecord> serverUsage;
    bool poolAutoSelect = false;
    std::uint32_t downloadDuration = 0;
    std::uint32_t uploadDuration = 0;
    std::uint32_t uploadCacheDuration = 0;
    std::uint32_t latencySamples = 0;
    std::uint8_t downloadConnections = 0;
    std::uint8_t uploadConnections = 0;
    std::optional<std::uint32_t> downloadCacheDuration;
    std::optional<std::uint32_t> downloadConnectionTime;
    std::optional<std::uint32_t> uploadConnectionTime;
    std::optional<std::uint32_t> downloadHandshakeTime;
    std::optional<std::uint32_t> uploadHandshakeTime;
    std::optional<std::uint64_t> downloadBytesTransferred;
    std::optional<std::uint64_t> uploadBytesTransferred;
    std::optional<std::uint32_t> downloadSpeedAvgSS;
    std::optional<std::uint32_t> uploadSpeedAvgSS;
    std::optional<std::uint64_t> fileSize;
    std::optional<std::string> fileType;
    std::optional<std::string> fileUrl;
    std::optional<double> downloadPacketLoss;
    std::optional<double> downloadLoadedLatency;
    std::optional<double> downloadLoadedJitter;
    std::optional<std::vector<std::string>> downloadServerIdentifiers;
    std::optional<double> uploadLoadedLatency;
    std::optional<double> uploadLoadedJitter;
    std::optional<std::vector<std::string>> uploadServerIdentifiers;
    std::optional<Protocol> protocol;
    std::optional<std::uint16_t> sourcePortRangeMin;
    std::optional<std::uint16_t> sourcePortRangeMax;

    friend bool operator==(const SpeedTestResult&, const SpeedTestResult&) = default;
};

// One loaded page ("browsedURLs" entry).
struct BrowseSampleRecord {
    std::uint32_t urlId = 0;
    std::string url;
    Status status{};
    double performanceRate = 0;
    std::uint64_t bytesTransferred = 0;
    std::uint32_t timeElapsed = 0;  // the page's loading time, ms
    std::uint32_t firstContentfulPaint = 0;

    friend bool operator==(const BrowseSampleRecord&, const BrowseSampleRecord&) = default;
};

struct BrowseTestResult {
    Status status{};
    std::uint64_t bytesTransferred = 0;
    std::uint32_t timeElapsed = 0;
    double performanceRateAvg = 0;
    std::vector<BrowseSampleRecord> browsedURLs;

    friend bool operator==(const BrowseTestResult&, const BrowseTestResult&) = default;
};

// One played resolution of a video ("watchedVideos" entry).
struct StreamSampleRecord {
    std::uint32_t videoId = 0;  // the stream test's, the same in every entry
    std::uint16_t resolution = 0;
    Status status{};
    double performanceRate = 0;
    std::uint64_t bytesTransferred = 0;
    std::uint32_t loadingTime = 0;
    std::uint32_t bufferingTime = 0;
    std::uint32_t timeElapsed = 0;  // playing time, ms
    std::optional<std::string> code;
    std::optional<StreamProvider> provider;
    std::optional<std::string> serverHost;
    std::optional<std::uint32_t> fps;
    std::optional<std::string> transport;
    std::optional<std::string> codec;
    std::optional<std::string> codecFeatures;
    std::optional<std::string> codecId;
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;

    friend bool operator==(const StreamSampleRecord&, const StreamSampleRecord&) = default;
};

// The fetch and stream modes, the injection version and both logs are left at
// their defaults by the conversion of a result; the result upload fills them
// from what the stream test left in the engine.
struct StreamTestResult {
    Status status{};
    std::uint64_t bytesTransferred = 0;
    std::uint32_t timeElapsed = 0;
    double performanceRateAvg = 0;
    std::vector<StreamSampleRecord> watchedVideos;
    std::string player;
    std::string playerVersion;
    StreamFetchMode streamFetchMode{};
    StreamMode streamMode{};
    std::string injectionVersion;
    std::optional<std::string> browserConsole;
    std::optional<std::string> jsLog;

    friend bool operator==(const StreamTestResult&, const StreamTestResult&) = default;
};

// The six records above: each one's JSON hooks, written and read member by
// member in declaration order (message_fields.h).
template <class T>
concept SaveResultPart = std::same_as<T, ServerUsageRecord> || std::same_as<T, SpeedTestResult> ||
    std::same_as<T, BrowseSampleRecord> || std::same_as<T, BrowseTestResult> ||
    std::same_as<T, StreamSampleRecord> || std::same_as<T, StreamTestResult>;

template <SaveResultPart Part>
void to_json(nlohmann::json& target, const Part& part);
template <SaveResultPart Part>
void from_json(const nlohmann::json& source, Part& part);

}  // namespace web_service
