// One page load in chromium driven by the headless shell's own page session
// (the shell's switches, window, DevTools calls and load measures), with the
// screencast started as asked, for the first-paint benchmark.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "page_session.h"

namespace paint_bench {

struct PaintRunSettings {
    std::string chromium;
    std::string ca_file;  // PEM of authorities chromium trusts; empty: none
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    headless_shell::Screencast screencast = headless_shell::Screencast::kFromFirstPaint;
};

struct PaintRunResult {
    std::int64_t first_contentful_paint_ms = 0;
    std::int64_t loading_time_ms = 0;
    long frames = 0;  // frames decoded until a moment after the load
};

// Starts chromium, loads `url` once and stops chromium; an error text when
// the page did not load.
std::expected<PaintRunResult, std::string> load_once(const PaintRunSettings& settings,
                                                     const std::string& url);

}  // namespace paint_bench
