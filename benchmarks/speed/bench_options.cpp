/*
 * Turns the command line into a BenchOptions, or into a message on stderr and nullopt at the first
 * fault. parse_options() walks the arguments as pairs of name and value and passes the numeric
 * ones through parse_number(), which also checks that they fit their field. Options not given keep
 * the struct's defaults, and the test for at least one URL comes last, once all arguments have
 * been read.
 */
#include "bench_options.h"

#include <charconv>
#include <iostream>
#include <limits>
#include <string_view>

namespace zelto_bench {

namespace {

// Reads through 64 bits so that one-byte fields are parsed as numbers and oversized values are
// caught: 300 for the 8-bit thread count is above 255 and is refused, not wrapped to 44. The whole
// text must be digits, so an empty text, `-1` and `10ms` fail, and `into` is then left as it was.
template <typename T>
bool parse_number(std::string_view text, T& into) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() ||
        value > std::numeric_limits<T>::max()) {
        return false;
    }
    into = static_cast<T>(value);
    return true;
}

}  // namespace

std::optional<BenchOptions> parse_options(int argc, char** argv) {
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Each option takes a value, so a last argument without one is refused before its name is
        // looked at.
        if (i + 1 >= argc) {
            std::cerr << "missing value or unknown option: " << name << '\n' << kUsage;
            return std::nullopt;
        }
        // The value is taken whatever it looks like: `--label --threads` sets the label to
        // `--threads`.
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--download") {
            options.download_urls.emplace_back(value);
        } else if (name == "--upload") {
            options.upload_urls.emplace_back(value);
        } else if (name == "--latency") {
            options.latency_url = std::string(value);
        } else if (name == "--threads") {
            ok = parse_number(value, options.threads) && options.threads > 0;
        } else if (name == "--duration-ms") {
            ok = parse_number(value, options.duration_ms);
        } else if (name == "--slow-start-ms") {
            ok = parse_number(value, options.download_slow_start_ms);
        } else if (name == "--upload-slow-start-ms") {
            ok = parse_number(value, options.upload_slow_start_ms);
        } else if (name == "--part-size") {
            ok = parse_number(value, options.part_size);
        } else if (name == "--max-block-size") {
            ok = parse_number(value, options.max_block_size);
        } else if (name == "--random-buffer-size") {
            ok = parse_number(value, options.random_buffer_size) && options.random_buffer_size > 0;
        } else if (name == "--samples") {
            ok = parse_number(value, options.latency_samples) && options.latency_samples > 0;
        } else if (name == "--sample-interval-ms") {
            ok = parse_number(value, options.latency_interval_ms);
        } else if (name == "--label") {
            options.label = std::string(value);
        } else {
            std::cerr << "unknown option: " << name << '\n' << kUsage;
            return std::nullopt;
        }
        if (!ok) {
            std::cerr << "bad value for " << name << ": " << value << '\n' << kUsage;
            return std::nullopt;
        }
    }
    if (options.download_urls.empty() && options.upload_urls.empty() && !options.latency_url) {
        std::cerr << "no URL given\n" << kUsage;
        return std::nullopt;
    }
    return options;
}

}  // namespace zelto_bench
