// zelto_bench_browser: the library thread's cost per frame handed off by the
// child. The fake child lends frames of the given size from its three buffers
// as fast as they come back; the listener releases each at once. Each run
// prints one line; the last line is the median of the runs.
//
//   zelto_bench_browser [--frames N] [--runs R] [--size WxH]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "headless/libpage_probe/page_probe.h"

namespace {

// Runs a page_probe browser against a scripted fake child and divides the calling thread's
// processor time and the elapsed time by the number of frames. main parses the options and calls
// run_once for each run, which creates the browser, gives the Listener its address and blocks in
// run(). The Listener counts and releases frames until the script's closing log line makes it stop
// the browser. The clocks are then read again, and a count that differs from the request ends the
// process.
double thread_cpu_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class Listener final : public page_probe::BrowserListener {
public:
    // Filled in by run_once once create() has returned; on_browser_log uses it unchecked, so it
    // must be set before the "end" line is delivered.
    page_probe::Browser* browser = nullptr;
    long frames = 0;

    void on_browser_ready() override {}
    void on_frame(const page_probe::Frame&, page_probe::Function<> release) override {
        ++frames;
        // The child has three buffers to lend, so a frame held here would delay the ones after it.
        release();
    }
    void on_page_loaded(page_probe::PageResult) override {}
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) override {}
    void on_key_values(const char*, const char*) override {}
    void on_console_message(std::uint32_t, const char*, std::uint32_t, const char*) override {}
    void on_javascript_send_message(const char*) override {}
    void on_browser_log(const char* line) override {
        if (std::strcmp(line, "end") == 0) {
            browser->stop();
        }
    }
};

struct Figures {
    double host_cpu_ms_per_frame;
    double wall_ms_per_frame;
};

Figures run_once(long frames, std::uint32_t width, std::uint32_t height) {
    // With the defaults this gives "observe;frames 3000 1280x720 quiet;await-returns;log end". It
    // goes into the environment before create(), so that the child can inherit it.
    const std::string script = "observe;frames " + std::to_string(frames) + " " +
                               std::to_string(width) + "x" + std::to_string(height) +
                               " quiet;await-returns;log end";
    ::setenv("PAGE_PROBE_FAKE_SCRIPT", script.c_str(), 1);
    const std::string path = PAGE_PROBE_FAKE_CHILD;
    const std::wstring wide(path.begin(), path.end());
    Listener listener;
    auto created = page_probe::create(wide.c_str(), "about:blank", {width, height}, listener, {});
    if (created.has_error) {
        std::fprintf(stderr, "the fake child did not start\n");
        std::exit(1);
    }
    listener.browser = &created.value;
    // Read after create(), which keeps the start-up out of the figures. The processor clock covers
    // the calling thread alone, so both readings and run() must share one thread.
    const double cpu_before = thread_cpu_ms();
    const auto wall_before = std::chrono::steady_clock::now();
    created.value.run();
    const double cpu = thread_cpu_ms() - cpu_before;
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - wall_before;
    if (listener.frames != frames) {
        std::fprintf(stderr, "%ld of %ld frames arrived\n", listener.frames, frames);
        std::exit(1);
    }
    return {cpu / static_cast<double>(frames), wall.count() / static_cast<double>(frames)};
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 3000;
    int runs = 5;
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    // Arguments are taken as pairs of name and value. The --size branch is empty because sscanf
    // has already stored both numbers; a size that does not yield two falls through to the usage
    // message.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--frames") {
            frames = std::stol(argv[i + 1]);
        } else if (option == "--runs") {
            runs = std::stoi(argv[i + 1]);
        } else if (option == "--size" && std::sscanf(argv[i + 1], "%ux%u", &width, &height) == 2) {
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--runs R] [--size WxH]\n", argv[0]);
            return 2;
        }
    }
    std::vector<Figures> all;
    for (int run = 0; run < runs; ++run) {
        const Figures figures = run_once(frames, width, height);
        std::printf(
            "frame-handoff size=%ux%u frames=%ld host_cpu_ms_per_frame=%.4f "
            "wall_ms_per_frame=%.4f\n",
            width, height, frames, figures.host_cpu_ms_per_frame, figures.wall_ms_per_frame);
        all.push_back(figures);
    }
    // Each figure is sorted separately, so the two medians may come from different runs.
    const auto median = [&](auto field) {
        std::vector<double> values;
        for (const Figures& f : all) {
            values.push_back(f.*field);
        }
        std::ranges::sort(values);
        // Five runs pick index 2, the middle; four also pick index 2, the upper of the two middle
        // values.
        return values[values.size() / 2];
    };
    std::printf("median size=%ux%u host_cpu_ms_per_frame=%.4f wall_ms_per_frame=%.4f\n", width,
                height, median(&Figures::host_cpu_ms_per_frame),
                median(&Figures::wall_ms_per_frame));
    return 0;
}
