// The headless shell's figures (Google Benchmark):
//   - JpegToBgra: one screencast frame of 1280x720, JPEG to the BGRA frame
//     the library gets (the shell's cost per frame; Base64 apart);
//   - Base64Frame: undoing the Base64 that DevTools wraps the JPEG in;
//   - LaunchAndLoad: a browser started through libpage_probe up to its first
//     page loaded from the pages peer, with the processor time of the shell
//     and chromium's processes (read from /proc before they are stopped);
//   - ScreencastRate: frames per second of the peer's animated page in a
//     1280x720 window.
// The last two start chromium (ZELTO_CHROMIUM_PATH, else Debian's).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/utils/base64.h"
#include "headless/libpage_probe/page_probe.h"
#include "jpeg_frame_decoder.h"
#include "support/peers/pages/pages_peer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A frame like a rendered page: a white page with a coloured header bar, a
// picture (a gradient) and, with `text`, a column of text-like strokes,
// compressed as the shell asks chromium to (quality 80). Chromium's frames of
// the pages peer's page are about 16 KB; with text this one is about ten
// times that, like a dense news page.
std::vector<unsigned char> page_like_jpeg(bool text) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            unsigned char b = 255, g = 255, r = 255;
            if (y < 64) {
                b = 120, g = 40, r = 30;  // header bar
            } else if (x >= 800 && x < 1200 && y >= 120 && y < 420) {
                b = static_cast<unsigned char>((x - 800) * 255 / 400);  // picture
                g = static_cast<unsigned char>((y - 120) * 255 / 300);
                r = 128;
            } else if (text && x >= 80 && x < 720 && y >= 120 && (y - 120) % 28 < 16) {
                // A line of text: strokes of varying width.
                const int column = (x - 80) % 9;
                const bool stroke = column < 2 + ((x / 9 + y / 28) % 3) && ((x / 45 + y) % 7) != 0;
                if (stroke) {
                    b = g = r = 40;
                }
            }
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), kWidth, kWidth * 4, kHeight, TJPF_BGRA, &jpeg, &size,
                TJSAMP_420, 80, 0);
    std::vector<unsigned char> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

void JpegToBgra(benchmark::State& state) {
    const std::vector<unsigned char> jpeg = page_like_jpeg(state.range(0) != 0);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
    headless_shell::JpegFrameDecoder decoder;
    for (auto _ : state) {
        if (!decoder.decode(jpeg, kWidth, kHeight, frame.data())) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(JpegToBgra)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Base64Frame(benchmark::State& state) {
    const std::vector<unsigned char> jpeg = page_like_jpeg(true);
    const std::string text = utils::base64_encode(
        std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    for (auto _ : state) {
        auto bytes = utils::base64_decode(text);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(Base64Frame)->Unit(benchmark::kMillisecond);

// Processor seconds of every live process below `root` (children's finished
// children included), from /proc.
double subtree_cpu_seconds(pid_t root) {
    struct Process {
        pid_t parent;
        double seconds;
    };
    std::map<pid_t, Process> processes;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] < '0' || name[0] > '9') {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        // After the name: state, ppid, ... utime (12), stime, cutime, cstime.
        if (f.size() < 15) {
            continue;
        }
        const double ticks =
            std::stod(f[11]) + std::stod(f[12]) + std::stod(f[13]) + std::stod(f[14]);
        processes[std::stoi(name)] = Process{std::stoi(f[1]), ticks / tick};
    }
    double total = 0;
    for (const auto& [pid, process] : processes) {
        for (pid_t up = pid; up > 1;) {
            if (up == root) {
                total += process.seconds;
                break;
            }
            const auto it = processes.find(up);
            up = it == processes.end() ? 0 : it->second.parent;
        }
    }
    return total;
}

// Our child that runs the shell.
pid_t shell_pid() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (std::getline(stat, line) && line.find("(headless_shell)") != std::string::npos) {
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            if (parent == ::getpid()) {
                return std::stoi(entry.path().filename().string());
            }
        }
    }
    return 0;
}

class Listener final : public page_probe::BrowserListener {
public:
    page_probe::Browser* browser = nullptr;
    // Called on the first page load; the listener stops the browser when it
    // returns true.
    std::function<bool()> loaded;
    long frames = 0;
    bool load_failed = false;

    void on_browser_ready() override {}
    void on_frame(const page_probe::Frame&, page_probe::Function<> release) override {
        ++frames;
        release();
    }
    void on_page_loaded(page_probe::PageResult) override {
        if (loaded && loaded()) {
            browser->stop();
        }
    }
    void on_page_load_error(page_probe::Error<page_probe::PageLoadErrorCode>) override {
        load_failed = true;
        browser->stop();
    }
    void on_key_values(const char*, const char*) override {}
    void on_console_message(std::uint32_t, const char*, std::uint32_t, const char*) override {}
    void on_javascript_send_message(const char*) override {}
    void on_browser_log(const char*) override {}
};

page_probe::Browser launch(const std::string& url, Listener& listener) {
    const std::string path = HEADLESS_SHELL_PATH;
    const std::wstring wide(path.begin(), path.end());
    auto created = page_probe::create(
        wide.c_str(), url.c_str(),
        {static_cast<std::uint32_t>(kWidth), static_cast<std::uint32_t>(kHeight)}, listener,
        {.log_level = 3});
    if (created.has_error) {
        return {};
    }
    return std::move(created.value);
}

void LaunchAndLoad(benchmark::State& state) {
    zelto_test::peers::PagesPeer peer;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        Listener listener;
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        listener.loaded = [&] {
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds = subtree_cpu_seconds(shell_pid());
            return true;
        };
        page_probe::Browser browser = launch(peer.url("/page.html"), listener);
        listener.browser = &browser;
        browser.run();
        if (listener.load_failed || seconds == 0) {
            state.SkipWithError("the page did not load");
            break;
        }
        cpu += seconds;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["wall_s"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LaunchAndLoad)->Iterations(3)->Unit(benchmark::kSecond);

void ScreencastRate(benchmark::State& state) {
    zelto_test::peers::PagesPeer peer;
    for (auto _ : state) {
        Listener listener;
        long first = 0;
        std::chrono::steady_clock::time_point from;
        double fps = 0;
        struct Marks {
            Listener* listener;
            long* first;
            std::chrono::steady_clock::time_point* from;
            double* fps;
        } marks{&listener, &first, &from, &fps};
        listener.loaded = [&] {
            // Measured from one second after the load, for four seconds.
            listener.browser->post_task({[](void* m) {
                                             auto* marks = static_cast<Marks*>(m);
                                             *marks->first = marks->listener->frames;
                                             *marks->from = std::chrono::steady_clock::now();
                                         },
                                         &marks},
                                        1000);
            listener.browser->post_task(
                {[](void* m) {
                     auto* marks = static_cast<Marks*>(m);
                     const double seconds = std::chrono::duration<double>(
                                                std::chrono::steady_clock::now() - *marks->from)
                                                .count();
                     *marks->fps =
                         static_cast<double>(marks->listener->frames - *marks->first) / seconds;
                     marks->listener->browser->stop();
                 },
                 &marks},
                5000);
            return false;
        };
        page_probe::Browser browser = launch(peer.url("/animated.html"), listener);
        listener.browser = &browser;
        browser.run();
        if (listener.load_failed || fps == 0) {
            state.SkipWithError("no frames");
            break;
        }
        state.counters["fps"] = fps;
    }
}
BENCHMARK(ScreencastRate)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
