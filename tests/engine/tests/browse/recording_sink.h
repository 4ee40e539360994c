// zelto_test::RecordingSink: a browser::LogSink that keeps the shell's log
// lines and the page's console messages. The browser thread writes, the test
// reads at any time.
#pragma once

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/tests/browse/browser/log_sink.h"

namespace zelto_test {

class RecordingSink final : public browser::LogSink {
public:
    void console(std::uint32_t, const char* message, std::uint32_t, const char*) override {
        std::lock_guard lock(mutex_);
        console_.emplace_back(message);
    }
    void browserLog(const char* text) override {
        std::lock_guard lock(mutex_);
        logs_.emplace_back(text);
    }

    std::vector<std::string> logs() const {
        std::lock_guard lock(mutex_);
        return logs_;
    }
    std::vector<std::string> console_messages() const {
        std::lock_guard lock(mutex_);
        return console_;
    }
    // The first log line that starts with `prefix`, without it.
    std::optional<std::string> after(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        for (const std::string& line : logs_) {
            if (line.starts_with(prefix)) {
                return line.substr(prefix.size());
            }
        }
        return std::nullopt;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> logs_;
    std::vector<std::string> console_;
};

}  // namespace zelto_test
