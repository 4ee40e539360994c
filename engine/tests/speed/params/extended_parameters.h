// test_manager::ExtendedParameters: the speed-test tuning a host may put in a
// test configuration's `metadata` text under "extended_parameters", how it
// is read and how it is applied to the run.
//
//   {"extended_parameters": {
//      "download": {"threads": 4},
//      "upload":   {"threads": 2, "max_threads": 32, "global_part_size": 65536,
//                   "elapsed_time_threshold": 0, "bitrate_threshold": 17000,
//                   "connection_time_threshold": 3},
//      "server":   {"download_url": "...", "upload_url": "...", "latency_url": "..."}}}
//
// Every block is optional; within a block a number 0 (or an absent text)
// means "not given" and leaves the run's value alone. Numbers are read
// leniently (text of digits, booleans, null) and cut to the field's width.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/steps/framework/run_state.h"
#include "engine/web_service/replies/pool_and_server.h"

namespace test_manager {

struct ExtendedDownloadParameters {
    std::int32_t threads = 0;
};

struct SpeedTestThresholds {
    std::int32_t threads = 0;
    std::int32_t max_threads = 0;
    std::int32_t global_part_size = 0;         // bytes
    std::uint32_t elapsed_time_threshold = 0;  // milliseconds
    std::uint64_t bitrate_threshold = 0;       // bytes per millisecond
    std::uint16_t connection_time_threshold = 0;
};

struct ExtendedServerParameters {
    std::optional<std::string> download_url;
    std::optional<std::string> upload_url;
    std::optional<std::string> latency_url;
};

struct ExtendedParameters {
    std::optional<ExtendedDownloadParameters> download;
    std::optional<SpeedTestThresholds> upload;
    std::optional<ExtendedServerParameters> server;
};

// Block readers: read the fields the node has into the target. A node that
// is no object has no fields. Throw the JSON library's errors (or those of
// the lenient number reader) on a value of the wrong kind.
void readDownloadParameters(const nlohmann::json& node, ExtendedDownloadParameters& target);
void readSpeedThresholds(const nlohmann::json& node, SpeedTestThresholds& target);
void readServerParameters(const nlohmann::json& node, ExtendedServerParameters& target);

// Reads the member "extended_parameters" of `object` into target. Absent or
// null leaves every block absent; any other value makes the block present.
void readExtendedParameters(const nlohmann::json& object, ExtendedParameters& target);

// The whole reading of a `metadata` text: nullopt for an empty text, the
// parameters (possibly all absent, e.g. for "{}") for valid JSON, else the
// error's text for the caller's log line and the metadata-invalid event.
std::expected<std::optional<ExtendedParameters>, std::string> parseExtendedParameters(
    std::string_view metadata);

// A thread count given for the download or upload `threads` setting, cut to
// 8 bits; nullopt when not given or when the cut leaves 0 (256, 512, ...),
// so that a setting never becomes 0 threads.
std::optional<std::uint8_t> extendedThreadCount(std::int32_t given);

// Replaces the tuning values the upload block gives (non-zero ones; a
// negative part size counts as not given).
void applyUploadThresholds(const SpeedTestThresholds& upload, test::UploadTuning& tuning);

// Replaces, in every server entry, the addresses the server block gives.
void applyServerAddresses(const ExtendedServerParameters& server,
                          std::vector<web_service::Server>& servers);

}  // namespace test_manager
