// zelto_speed_bench: runs the engine's download, upload and latency phases
// against the given measurement servers and prints one line per phase (see
// bench_phases.h for the figures and README.md for the scripts that read
// them).
#include <iostream>

#include "bench_options.h"
#include "bench_phases.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"

int main(int argc, char** argv) {
    const auto options = zelto_bench::parse_options(argc, argv);
    if (!options) {
        return 2;
    }
    // The engine loop the phases run on, as the engine's own thread has one.
    zelto::DefaultEventLoop loop;
    utils::event_loop::ScopedEventLoop current(loop.delegate());

    int failed = 0;
    if (!options->download_urls.empty()) {
        const auto report = zelto_bench::run_download(loop, *options);
        std::cout << zelto_bench::format_line("download", *options, report) << std::endl;
        failed += report.result != 0 ? 1 : 0;
    }
    if (!options->upload_urls.empty()) {
        const auto report = zelto_bench::run_upload(loop, *options);
        std::cout << zelto_bench::format_line("upload", *options, report) << std::endl;
        failed += report.result != 0 ? 1 : 0;
    }
    if (options->latency_url) {
        const auto report = zelto_bench::run_latency(loop, *options);
        std::cout << zelto_bench::format_line(*options, report) << std::endl;
        failed += report.result != 0 ? 1 : 0;
    }
    return failed == 0 ? 0 : 1;
}
