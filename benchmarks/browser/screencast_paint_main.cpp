// What the live view's screencast costs the first contentful paint it
// measures: the same pages of the local pages peer are loaded, each in a
// fresh chromium in a 1280x720 window, without the screencast, with it from
// the start (as the shell did before) and with it from the first paint (as
// the shell does), the three in turn so that a busy machine weighs on all
// alike. Prints per page the median first contentful paint and load time of
// each, the paint's cost against no screencast in percent, and the frames the
// view got (until one and a half seconds after the load).
//
//   zelto_bench_screencast_paint [loads [page]]   (default 9 loads per page
//   and mode; with `page`, only the pages whose name holds it)
//
// Chromium: ZELTO_CHROMIUM_PATH, else Debian's. A load costs a launch, about
// 6 processor-seconds.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "paint_run.h"
#include "shell.h"
#include "support/peers/pages/pages_peer.h"

namespace {

using headless_shell::Screencast;

struct Page {
    std::string name;
    std::string url;
};

struct Samples {
    std::vector<double> paint;
    std::vector<double> load;
    std::vector<double> frames;
};

constexpr int kRetries = 3;

constexpr std::array kModes = {Screencast::kOff, Screencast::kFromStart,
                               Screencast::kFromFirstPaint};

const char* mode_name(Screencast mode) {
    switch (mode) {
        case Screencast::kOff:
            return "off";
        case Screencast::kFromStart:
            return "from start";
        case Screencast::kFromFirstPaint:
            return "from first paint";
    }
    return "";
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double cost_percent(double paint, double baseline) {
    return baseline > 0 ? (paint - baseline) / baseline * 100 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    zelto_test::peers::PagesPeer peer;
    const char* chromium = std::getenv("ZELTO_CHROMIUM_PATH");
    paint_bench::PaintRunSettings settings;
    settings.chromium = chromium != nullptr && *chromium != '\0'
                            ? std::string(chromium)
                            : std::string(headless_shell::kDefaultChromium);
    settings.ca_file = peer.ca_file();

    std::vector<Page> pages = {
        {"page.html (http)", peer.url("/page.html")},
        {"page.html (https)", peer.url("/page.html", true)},
        {"console.html", peer.url("/console.html")},
        {"missing.html (404)", peer.url(zelto_test::peers::PagesPeer::kMissingPage)},
    };
    if (argc > 2) {
        const std::string wanted = argv[2];
        std::erase_if(
            pages, [&](const Page& page) { return page.name.find(wanted) == std::string::npos; });
    }
    int failed = 0;
    // samples[page][mode]
    std::vector<std::array<Samples, kModes.size()>> samples(pages.size());
    for (int round = 0; round < loads; ++round) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            for (std::size_t turn = 0; turn < kModes.size(); ++turn) {
                const std::size_t mode = (turn + static_cast<std::size_t>(round)) % kModes.size();
                settings.screencast = kModes[mode];
                auto run = paint_bench::load_once(settings, pages[i].url);
                // A load that did not report (a launch that hung on a busy
                // machine) is told and tried again, a few times.
                for (int retry = 0; !run && retry < kRetries; ++retry) {
                    ++failed;
                    fmt::print(stderr, "{} (screencast {}): {}\n", pages[i].name,
                               mode_name(kModes[mode]), run.error());
                    run = paint_bench::load_once(settings, pages[i].url);
                }
                if (!run) {
                    return 1;
                }
                Samples& s = samples[i][mode];
                s.paint.push_back(static_cast<double>(run->first_contentful_paint_ms));
                s.load.push_back(static_cast<double>(run->loading_time_ms));
                s.frames.push_back(static_cast<double>(run->frames));
            }
        }
        fmt::print(stderr, "round {} of {} done\n", round + 1, loads);
    }

    fmt::print(
        "{} loads per page and mode ({} more did not report), medians, 1280x720 window; "
        "screencast off / from the start / from the first paint\n",
        loads, failed);
    fmt::print("{:<20} {:>20} {:>16} {:>20} {:>12}\n", "page", "FCP ms", "FCP cost %", "load ms",
               "frames");
    std::array<std::vector<double>, 2> costs;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::array<double, kModes.size()> paint{};
        std::array<double, kModes.size()> load{};
        std::array<double, kModes.size()> frames{};
        for (std::size_t m = 0; m < kModes.size(); ++m) {
            paint[m] = median(samples[i][m].paint);
            load[m] = median(samples[i][m].load);
            frames[m] = median(samples[i][m].frames);
        }
        const double before = cost_percent(paint[1], paint[0]);
        const double after = cost_percent(paint[2], paint[0]);
        costs[0].push_back(before);
        costs[1].push_back(after);
        fmt::print(
            "{:<20} {:>6.0f} {:>6.0f} {:>6.0f} {:>7.1f} {:>7.1f} {:>6.0f} {:>6.0f} {:>6.0f} "
            "{:>5.0f} {:>5.0f}\n",
            pages[i].name, paint[0], paint[1], paint[2], before, after, load[0], load[1], load[2],
            frames[1], frames[2]);
    }
    fmt::print(
        "first-paint cost, median over the pages: screencast from the start {:.1f}%, "
        "from the first paint {:.1f}%\n",
        median(costs[0]), median(costs[1]));
    return 0;
}
