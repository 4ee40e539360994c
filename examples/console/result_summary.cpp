#include "examples/console/result_summary.h"

#include <cstdio>

namespace console {

namespace {

std::string line(const char* format, double first, double second) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

std::string speed_summary(const zelto::TestResult& result) {
    const auto speed = result.speed();
    if (!speed) {
        return {};
    }
    std::string summary;
    if (const auto download = speed->download()) {
        summary += line("download  %.1f Mbit/s (peak %.1f)\n",
                        download->averageExcludingSlowStart() / 1e6, download->peak() / 1e6);
    }
    if (const auto upload = speed->upload()) {
        summary += line("upload    %.1f Mbit/s (peak %.1f)\n",
                        upload->averageExcludingSlowStart() / 1e6, upload->peak() / 1e6);
    }
    if (const auto latency = speed->latency()) {
        summary += line("latency   %.2f ms (jitter %.2f)\n", latency->average(), latency->jitter());
    }
    return summary;
}

}  // namespace console
