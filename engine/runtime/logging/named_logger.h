// Named loggers: every engine component logs through a spdlog logger of its
// own name ("download", "http", "task executor", ...). A line reads
//
//   [2024-05-01 14:03:07.042] [download] [info] start sampling\n
//
// in local time; the default logger (empty name) leaves out the name part.
// Text from outside goes into messages as it came, so the control characters
// of a line but the tab are written as visible escapes ("\n", "\r", "\x1b"...):
// its one line feed is the last byte.
// Lines go only to the host's log callback (log_callback.h), and only at info
// level and above: a logger's own level (from SPDLOG_LEVEL, see
// level_settings.h) can silence more, never less.
#pragma once

#include <spdlog/common.h>
#include <spdlog/logger.h>

#include <memory>
#include <optional>
#include <string>

namespace logging {

// Builds a logger with one callback sink fixed at info and the level that
// SPDLOG_LEVEL gives its name. It is not entered in spdlog's registry.
std::shared_ptr<spdlog::logger> create_logger(const std::string& name);

// Runs the one-time set-up on the first call (reads SPDLOG_LEVEL, installs the
// empty-named default logger as spdlog's default), then creates a logger. When
// spdlog's registry already holds the name, the logger is named
// "<name>.000", "<name>.001", ... instead, whichever is free first. A given
// level overrides the environment's.
std::shared_ptr<spdlog::logger> make_logger(
    const std::string& name, std::optional<spdlog::level::level_enum> level = std::nullopt);

// Holds one component's logger for the life of the library. Destroying it
// drops its name from spdlog's registry, then releases the logger.
class NamedLogger {
public:
    explicit NamedLogger(const std::string& name) : logger_(make_logger(name)) {}
    NamedLogger(const NamedLogger&) = delete;
    NamedLogger& operator=(const NamedLogger&) = delete;
    ~NamedLogger();

    spdlog::logger* operator->() const { return logger_.get(); }
    spdlog::logger& operator*() const { return *logger_; }
    const std::shared_ptr<spdlog::logger>& get() const { return logger_; }

private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace logging
