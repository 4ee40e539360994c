// test::ExtendedParameters: the speed-test tuning a host may put into a test
// configuration's metadata, under the member "extended_parameters":
//
//   {"extended_parameters": {
//      "download": {"threads": 4},
//      "upload":   {"threads": 4, "max_threads": 32, "global_part_size": 65536,
//                   "elapsed_time_threshold": 500, "bitrate_threshold": 17000,
//                   "connection_time_threshold": 3},
//      "server":   {"download_url": "...", "upload_url": "...", "latency_url": "..."}}}
//
// Every block is optional; inside a block a number 0 (or an absent text)
// means "not given" and leaves the run's own value in place. Numbers are read
// leniently (a text of digits, a fraction truncated, true and false as 1 and
// 0), then cut to the field's width.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace test {

struct ExtendedDownloadParameters {
    std::int32_t threads = 0;

    friend bool operator==(const ExtendedDownloadParameters&,
                           const ExtendedDownloadParameters&) = default;
};

struct ExtendedUploadParameters {
    std::int32_t threads = 0;
    std::int32_t maxThreads = 0;
    std::int32_t globalPartSize = 0;         // bytes
    std::uint32_t elapsedTimeThreshold = 0;  // ms
    std::uint64_t bitrateThreshold = 0;      // bytes per millisecond
    std::uint16_t connectionTimeThreshold = 0;

    friend bool operator==(const ExtendedUploadParameters&,
                           const ExtendedUploadParameters&) = default;
};

struct ExtendedServerParameters {
    std::optional<std::string> downloadUrl;
    std::optional<std::string> uploadUrl;
    std::optional<std::string> latencyUrl;

    friend bool operator==(const ExtendedServerParameters&,
                           const ExtendedServerParameters&) = default;
};

struct ExtendedParameters {
    std::optional<ExtendedDownloadParameters> download;
    std::optional<ExtendedUploadParameters> upload;
    std::optional<ExtendedServerParameters> server;

    friend bool operator==(const ExtendedParameters&, const ExtendedParameters&) = default;
};

// Reads the member "extended_parameters" of a metadata text. Empty when the
// text is JSON without that member (or with null there). The error is the
// JSON library's or the number reader's message ("invalid stoll argument",
// "type must be number, but is boolean", ...). The caller handles the empty
// metadata text itself: it is no JSON.
std::expected<std::optional<ExtendedParameters>, std::string> parse_extended_parameters(
    std::string_view metadata);

}  // namespace test
