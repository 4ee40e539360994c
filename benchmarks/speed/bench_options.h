// The driver's command line.
//
//   zelto_speed_bench [--download URL]... [--upload URL]... [--latency URL]
//                     [--threads N] [--duration-ms MS] [--slow-start-ms MS]
//                     [--part-size BYTES] [--max-block-size BYTES]
//                     [--samples N] [--sample-interval-ms MS] [--label TEXT]
//
// Each phase runs when at least one URL of its kind was given, in the order
// download, upload, latency. Several download or upload URLs are several
// servers: task i uses server i mod n, as in a real run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelto_bench {

struct BenchOptions {
    std::vector<std::string> download_urls;
    std::vector<std::string> upload_urls;
    std::optional<std::string> latency_url;
    std::uint8_t threads = 4;
    std::uint32_t duration_ms = 10'000;
    // The averages "excluding slow start" leave out this much of the start.
    std::uint16_t download_slow_start_ms = 0;
    std::uint16_t upload_slow_start_ms = 1500;
    // Upload part sizes as the web service tunes them: the first part's size
    // (0: the engine's own choice), the largest a part may grow to, and the
    // size of the random buffer the parts repeat.
    std::uint64_t part_size = 0;
    std::uint64_t max_block_size = 1'048'576;
    std::uint32_t random_buffer_size = 4'194'304;
    std::uint8_t latency_samples = 20;
    std::uint16_t latency_interval_ms = 10;
    // Printed on every line, to tell runs apart in a table.
    std::string label;
};

inline constexpr const char* kUsage =
    "usage: zelto_speed_bench [--download URL]... [--upload URL]... [--latency URL]\n"
    "                         [--threads N] [--duration-ms MS] [--slow-start-ms MS]\n"
    "                         [--upload-slow-start-ms MS] [--part-size BYTES]\n"
    "                         [--max-block-size BYTES] [--random-buffer-size BYTES]\n"
    "                         [--samples N] [--sample-interval-ms MS] [--label TEXT]\n";

// nullopt (after a message on stderr) for an unknown option, a missing or
// malformed value, or no URL at all.
std::optional<BenchOptions> parse_options(int argc, char** argv);

}  // namespace zelto_bench
