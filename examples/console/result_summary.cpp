/*
 * Turns the speed and browse parts of a result into short text lines. Each part and each speed
 * phase is optional, and an absent one adds no text, so callers can join the summaries without
 * checks.
 */
#include "examples/console/result_summary.h"

#include <cstdio>

namespace console {

namespace {

// The format must hold exactly two floating-point conversions, as it is a runtime string matched
// to these two doubles. Text beyond 127 characters is cut.
std::string line(const char* format, double first, double second) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

std::string browse_summary(const zelto::TestResult& result) {
    const auto browse = result.browse();
    if (!browse) {
        return {};
    }
    std::string summary;
    for (const auto& page : browse->samples()) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "page %u    status %d, loading %u ms, first paint %u ms, %llu bytes, "
                      "rate %.1f %%  ",
                      page.urlId(), static_cast<int>(page.status()), page.loadingTime(),
                      page.firstContentfulPaint(),
                      static_cast<unsigned long long>(page.bytesTransferred()),
                      page.performanceRate());
        // The address is appended outside the fixed buffer, so a long one is not cut.
        summary += text + page.url() + '\n';
    }
    char total[96];
    std::snprintf(total, sizeof total, "browse    rate %.1f %% on average, %llu bytes\n",
                  browse->performanceRateAverage(),
                  static_cast<unsigned long long>(browse->bytesTransferred()));
    // A browse part without pages still yields this total line.
    return summary + total;
}

std::string speed_summary(const zelto::TestResult& result) {
    const auto speed = result.speed();
    if (!speed) {
        return {};
    }
    std::string summary;
    if (const auto download = speed->download()) {
        // Dividing by 1e6 turns bits per second into Mbit/s: 94300000 prints as 94.3.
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
