// Keeps what one engine logger writes, debug lines included, for the life of
// a test: the host's log callback sees info and above only. The logger's sink
// list is changed without a lock, so use it only with loggers that the test's
// own thread writes on.
#pragma once

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/logging/named_logger.h"

namespace zelto_test {

class LoggerLines {
public:
    explicit LoggerLines(logging::NamedLogger& logger)
        : logger_(logger.get()),
          level_(logger_->level()),
          sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("[%l] %v");
        logger_->sinks().push_back(sink_);
        logger_->set_level(spdlog::level::debug);
    }
    ~LoggerLines() {
        std::erase(logger_->sinks(), sink_);
        logger_->set_level(level_);
    }
    LoggerLines(const LoggerLines&) = delete;
    LoggerLines& operator=(const LoggerLines&) = delete;

    // "[debug] start update location", one per line written.
    std::vector<std::string> lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    long count(std::string_view line) const { return std::ranges::count(lines(), line); }
    // The texts of the lines of one level ("debug", "error"...), without the prefix.
    std::vector<std::string> messages(std::string_view level) const {
        const std::string prefix = "[" + std::string(level) + "] ";
        std::vector<std::string> texts;
        for (const std::string& line : lines()) {
            if (line.starts_with(prefix)) {
                texts.push_back(line.substr(prefix.size()));
            }
        }
        return texts;
    }

private:
    std::shared_ptr<spdlog::logger> logger_;
    spdlog::level::level_enum level_;
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace zelto_test
