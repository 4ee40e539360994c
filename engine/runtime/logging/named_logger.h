// Named loggers: every engine component logs through a spdlog logger of its own
// name ("download", "http", "task executor", ...).
#pragma once

#include <spdlog/logger.h>

#include <memory>
#include <string>

namespace logging {

// Makes the logger of one component. It is not entered in spdlog's registry.
std::shared_ptr<spdlog::logger> create_logger(const std::string& name);

// Holds one component's logger for the life of the library.
class NamedLogger {
public:
    explicit NamedLogger(const std::string& name) : logger_(create_logger(name)) {}

    spdlog::logger* operator->() const { return logger_.get(); }
    spdlog::logger& operator*() const { return *logger_; }
    const std::shared_ptr<spdlog::logger>& get() const { return logger_; }

private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace logging
