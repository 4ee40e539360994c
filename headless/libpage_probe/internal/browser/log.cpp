// Standard-error log lines.
#include "headless/libpage_probe/internal/browser/log.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace page_probe::internal {

namespace {

// The comparison is exact and case-sensitive, so "INFO" or " info" does not count.
bool shows_info(std::string_view level) {
    return level == "trace" || level == "debug" || level == "info";
}

// Walks the comma-separated entries: a bare level sets the global answer, the last one winning,
// while the first "page_probe=" entry decides at once wherever it stands. So
// "info,page_probe=warn" gives false, and "page_probe=debug,off" gives true. Entries for other
// names are skipped.
bool read_info_setting() {
    const char* setting = std::getenv("SPDLOG_LEVEL");
    if (setting == nullptr) {
        return false;
    }
    bool on = false;
    std::string_view rest = setting;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) {
            on = shows_info(entry);
        } else if (entry.substr(0, equals) == "page_probe") {
            return shows_info(entry.substr(equals + 1));
        }
    }
    return on;
}

void write_line(std::string_view level, std::string_view text) {
    std::string line = "[page_probe] [";
    line.append(level).append("] ").append(text).append("\n");
    // One write, so that lines of several threads do not interleave.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

bool info_logging_on() {
    // The setting is read at the first call and kept for the life of the process; changing the
    // environment later has no effect. Initialising a local static is thread-safe.
    static const bool on = read_info_setting();
    return on;
}

void log_error(std::string_view text) {
    write_line("error", text);
}

void log_info(std::string_view text) {
    if (info_logging_on()) {
        write_line("info", text);
    }
}

}  // namespace page_probe::internal
