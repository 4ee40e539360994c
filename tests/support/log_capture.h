// Installs a host log callback for the life of a test and keeps what it
// receives. The callback slot holds a plain function pointer, so the lines go
// to one process-wide store, guarded because loggers call from any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/logging/log_callback.h"

namespace zelto_test {

struct Line {
    int level;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        clear();
        zelto::internal::set_log_callback(&LogCapture::receive);
    }
    ~LogCapture() { zelto::internal::set_log_callback(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<Line> lines() {
        std::lock_guard lock(mutex());
        return store();
    }
    static void clear() {
        std::lock_guard lock(mutex());
        store().clear();
    }
    // Lines holding `fragment`.
    static std::size_t count(std::string_view fragment) {
        std::lock_guard lock(mutex());
        return static_cast<std::size_t>(
            std::count_if(store().begin(), store().end(), [fragment](const Line& line) {
                return line.text.find(fragment) != std::string::npos;
            }));
    }
    static bool contains(std::string_view fragment) { return count(fragment) > 0; }

    static void receive(int level, const std::string& text) {
        std::lock_guard lock(mutex());
        store().push_back({level, text});
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Line>& store() {
        static std::vector<Line> s;
        return s;
    }
};

// Captured lines of one logger and level, without the time and name prefix.
inline std::vector<std::string> log_lines(std::string_view logger, std::string_view level) {
    const std::string prefix = "[" + std::string(logger) + "] [" + std::string(level) + "] ";
    std::vector<std::string> lines;
    for (const auto& line : LogCapture::lines()) {
        const auto at = line.text.find(prefix);
        if (at != std::string::npos) {
            std::string text = line.text.substr(at + prefix.size());
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            lines.push_back(std::move(text));
        }
    }
    return lines;
}

}  // namespace zelto_test
