// web_service::SpeedConfig: the transfer parameters of the getServers reply,
// with its download, upload and latency blocks. Most values go to the speed
// settings of the test configuration, each only while that setting is still
// automatic (server_values.h); "ThreadsMax", "MaxBlockSize",
// "RandomBufferSize", "MinimalWindow" and "TASThreshold" are the speed test's
// own tuning and have no setting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/web_service/messages/vocabularies.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

struct SpeedDownloadConfig : ReplyRecord {
    std::uint8_t threads = 0;
    std::uint32_t maxReceiveBuffer = 0;
    std::uint32_t duration = 0;                  // ms
    std::optional<std::uint32_t> cacheDuration;  // ms: the slow-start period
    std::optional<std::uint32_t> blockSize;
    std::optional<std::uint32_t> fileSize;  // bytes
    std::optional<std::string> fileType;
};

constexpr auto reply_fields(std::type_identity<SpeedDownloadConfig>) {
    using R = SpeedDownloadConfig;
    return std::tuple{
        field("Threads", &R::threads),     field("MaxReceiveBuffer", &R::maxReceiveBuffer),
        field("Duration", &R::duration),   field("CacheDuration", &R::cacheDuration),
        field("BlockSize", &R::blockSize), field("FileSize", &R::fileSize),
        field("FileType", &R::fileType),
    };
}

// Unlike the download block, "CacheDuration" is required here.
struct SpeedUploadConfig : ReplyRecord {
    std::uint8_t threads = 0;
    std::uint8_t threadsMax = 0;
    std::uint32_t maxSendBuffer = 0;
    std::uint32_t duration = 0;       // ms
    std::uint32_t cacheDuration = 0;  // ms: the slow-start period
    std::uint32_t maxBlockSize = 0;   // bytes: the part-size limit
    std::uint32_t randomBufferSize = 0;
    std::optional<std::uint32_t> fileSize;  // bytes
    std::optional<std::string> fileType;
};

constexpr auto reply_fields(std::type_identity<SpeedUploadConfig>) {
    using R = SpeedUploadConfig;
    return std::tuple{
        field("Threads", &R::threads),
        field("ThreadsMax", &R::threadsMax),
        field("MaxSendBuffer", &R::maxSendBuffer),
        field("Duration", &R::duration),
        field("CacheDuration", &R::cacheDuration),
        field("MaxBlockSize", &R::maxBlockSize),
        field("RandomBufferSize", &R::randomBufferSize),
        field("FileSize", &R::fileSize),
        field("FileType", &R::fileType),
    };
}

struct SpeedLatencyConfig : ReplyRecord {
    static constexpr std::uint16_t kDefaultMinimalWindow = 100;

    std::uint16_t samples = 0;
    std::uint16_t interval = 0;  // ms
    std::uint16_t timeout = 0;   // ms
    std::optional<std::uint16_t> minimalWindow;
    float tasThreshold = 0;
    LatencyProtocol protocol{};

    // What the speed test keeps: 100 when the reply gave none.
    std::uint16_t minimalWindowOrDefault() const {
        return minimalWindow.value_or(kDefaultMinimalWindow);
    }
};

constexpr auto reply_fields(std::type_identity<SpeedLatencyConfig>) {
    using R = SpeedLatencyConfig;
    return std::tuple{
        field("Samples", &R::samples),           field("Interval", &R::interval),
        field("Timeout", &R::timeout),           field("MinimalWindow", &R::minimalWindow),
        field("TASThreshold", &R::tasThreshold), field("Protocol", &R::protocol),
    };
}

struct SpeedConfig : ReplyRecord {
    SpeedDownloadConfig download;
    SpeedUploadConfig upload;
    SpeedLatencyConfig latency;
    std::uint16_t connectionTimeout = 0;
    std::uint16_t ioTimeout = 0;
};

constexpr auto reply_fields(std::type_identity<SpeedConfig>) {
    using R = SpeedConfig;
    return std::tuple{
        field("Download", &R::download),   field("Upload", &R::upload),
        field("Latency", &R::latency),     field("ConnectionTimeout", &R::connectionTimeout),
        field("IOTimeout", &R::ioTimeout),
    };
}

}  // namespace web_service
