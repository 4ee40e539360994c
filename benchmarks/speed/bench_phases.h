// The phases the driver runs: the engine's download and upload managers and
// its latency test, each on a fresh live test, driven on the calling thread's
// event loop the way the speed steps drive them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_options.h"

namespace zelto {
class DefaultEventLoop;
}

namespace zelto_bench {

// What one transfer phase did, as the engine recorded it in the live test,
// plus the process CPU time charged to it.
struct TransferReport {
    std::int32_t result = -1;  // run()'s result: 0 ran to its end
    std::uint64_t bytes = 0;   // the record's bytesTransferred
    double seconds = 0;        // wall time of run(), connection set-up included
    double due_seconds = 0;    // when the phase is due to end: slow start + duration
    double mbps = 0;           // averageExcludingSlowStart, Mbit/s
    double mbps_including_slow_start = 0;
    double peak_mbps = 0;
    std::uint32_t sampled_ms = 0;  // the record's duration
    std::uint32_t threads = 0;
    double cpu_seconds = 0;
    // Threads of the process after run() beyond those before it: a transfer
    // thread still running once the phase returned.
    std::int64_t threads_left = 0;
};

struct LatencyReport {
    std::int32_t result = -1;  // 0: every sample was taken
    std::size_t samples = 0;
    std::size_t answered = 0;
    double average_ms = 0;
    double minimum_ms = 0;
    double median_ms = 0;
    double jitter_ms = 0;
    std::vector<double> samples_ms;  // every sample's value, in order
    double cpu_seconds = 0;
};

// Each runs one phase to its configured end (or a watchdog well past it) on
// `loop`, which must be the calling thread's current loop.
TransferReport run_download(zelto::DefaultEventLoop& loop, const BenchOptions& options);
TransferReport run_upload(zelto::DefaultEventLoop& loop, const BenchOptions& options);
LatencyReport run_latency(zelto::DefaultEventLoop& loop, const BenchOptions& options);

// One line per phase, "key=value" pairs after the phase name.
std::string format_line(const std::string& phase, const BenchOptions& options,
                        const TransferReport& report);
std::string format_line(const BenchOptions& options, const LatencyReport& report);

}  // namespace zelto_bench
